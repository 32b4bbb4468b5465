#pragma once
// Short clips made with the ffmpeg command, once, into the build folder (each test process
// checks; a clip appears under its name only when complete, so parallel tests never see a
// partial one).

#include <string>

namespace mediatest {

enum class Clip {
    H264Aac,    // MP4, 5 s, 320x180 at 25 fps, 48 kHz sine; a key frame every 2 s; index first
    Vp9Opus,    // WebM, the same picture and sound
    VideoOnly,  // MP4, 2 s, no audio stream
    AudioOnly,  // M4A, 2 s, no video stream
    IndexLast,  // MP4 with its index at the end, cut short: unplayable
    NotAVideo,  // a text file
};

// The clip's path, made on first use.
std::string clipPath(Clip clip);
std::string clipFolder();

}  // namespace mediatest
