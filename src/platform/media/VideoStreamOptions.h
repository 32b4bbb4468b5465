#pragma once

#include <functional>

namespace platform::media {

struct VideoStreamOptions {
    // The stall time of streams made with default options (60 s). Tests shorten it for the
    // streams that the application makes itself.
    static long defaultIoTimeoutMs();
    static void setDefaultIoTimeoutMs(long ms);

    double bufferSeconds = 1.0;      // buffered ahead of the position before BufferFull
    double readAheadSeconds = 30.0;  // the download stays this far ahead of playback at most
    // A connection that delivers nothing this long ends: opening fails (NotFound), or what
    // arrived plays out and dataLost() says so.
    long ioTimeoutMs = defaultIoTimeoutMs();
    bool audio = true;  // false: play silently on the wall clock
    // Sees every sample handed to the audio device (interleaved floats, silence excluded), on
    // the device's thread: for measuring what is heard, not for playing it.
    std::function<void(const float* samples, int frames, int channels, int rate)> audioTap;
};

}  // namespace platform::media
