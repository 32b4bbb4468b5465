/*
 * Builds a time-stamped line in a local buffer, then writes and flushes it under a mutex.
 */
#include "util/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace server::util {

void Log::line(std::string_view text) {
    if (out_ == nullptr) {
        return;
    }
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::string line = stamp;
    line += ' ';
    line += text;
    line += '\n';
    // Taken only for the output, since formatting touches no shared state; writing under it keeps
    // lines from mixing.
    std::lock_guard lock(mutex_);
    out_->write(line.data(), static_cast<std::streamsize>(line.size()));
    out_->flush();
}

}  // namespace server::util
