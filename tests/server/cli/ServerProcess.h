#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace server::testing {

// The orbilo-server program run as a child on a free loopback port, its log collected as it comes.
class ServerProcess {
public:
    static std::filesystem::path program();

    ServerProcess(const std::filesystem::path& data, std::vector<std::string> options = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // 0 when it did not start listening.
    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    std::string log();

    // Sends the signal and waits for the end; the exit status (as waitpid gives it), or nothing when
    // the process still ran after the limit (it is then killed).
    std::optional<int> signalAndWait(int signal, std::chrono::milliseconds limit);

    // From /proc: resident memory and the bytes the process has read with read()/recv() so far.
    std::int64_t residentBytes() const;
    std::int64_t bytesRead() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int errors_ = -1;
    bool ended_ = false;
    std::mutex mutex_;
    std::string log_;
    std::thread reader_;
};

}  // namespace server::testing
