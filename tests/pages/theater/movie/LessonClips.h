#pragma once
// Lesson clips made with the ffmpeg command, once, into the build folder: small pictures and
// no sound, so that a test plays on the wall clock and never waits for an audio device.
// A clip appears under its name only when complete.

#include <string>

namespace lessonclips {

enum class Lesson {
    Short,       // 2 s, 160x90 at 10 fps
    Long,        // 130 s, 64x36 at 10 fps: switching quality late in a video
    Odd,         // 120.9 s, 64x36 at 10 fps: the metadata says 120.9, the duration is 120
    TenMinutes,  // 600 s, 64x36 at 2 fps: the seek gesture
};

// The folder holding every clip.
std::string folder();
// The clip's file name in folder(), made on first use.
std::string fileName(Lesson lesson);
// The byte offset of the first picture at or after `seconds` (from ffprobe): the file cut
// there plays up to that moment.
std::size_t offsetOfPicture(Lesson lesson, double seconds);

}  // namespace lessonclips
