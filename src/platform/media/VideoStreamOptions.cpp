/*
 * Holds one process-wide default stall time in an atomic, so threads may read or replace it
 * concurrently; zero or a negative value restores STALL_MS.
 */
#include "platform/media/VideoStreamOptions.h"

#include <atomic>

namespace platform::media {

namespace {

constexpr long STALL_MS = 60000;

std::atomic<long>& stallMs() {
    static std::atomic<long> ms{STALL_MS};
    return ms;
}

}  // namespace

long VideoStreamOptions::defaultIoTimeoutMs() {
    return stallMs().load();
}

void VideoStreamOptions::setDefaultIoTimeoutMs(long ms) {
    stallMs() = ms > 0 ? ms : STALL_MS;
}

}  // namespace platform::media
