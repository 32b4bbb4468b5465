#pragma once

namespace platform::media {

struct VideoStreamOptions {
    double bufferSeconds = 1.0;      // buffered ahead of the position before BufferFull
    double readAheadSeconds = 30.0;  // the download stays this far ahead of playback at most
    long ioTimeoutMs = 60000;        // a connection that delivers nothing this long ends
    bool audio = true;               // false: play silently on the wall clock
};

}  // namespace platform::media
