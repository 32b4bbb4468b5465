/*
 * Makes small test videos with ffmpeg when they are first asked for, and finds the byte where a
 * given moment of one begins. fileName() encodes a clip only if folder() does not hold it yet, and
 * offsetOfPicture() goes through it, so ffprobe has a file to read. The files on disk are the only
 * state and outlive a run: after a change to argumentsOf() the old clip must be deleted, or it is
 * used again.
 */
#include "pages/theater/movie/LessonClips.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace lessonclips {

namespace {

namespace fs = std::filesystem;

const char* nameOf(Lesson lesson) {
    switch (lesson) {
        case Lesson::Short:
            return "lesson-short.mp4";
        case Lesson::Long:
            return "lesson-130s.mp4";
        case Lesson::Odd:
            return "lesson-120_9s.mp4";
        case Lesson::TenMinutes:
            return "lesson-600s.mp4";
    }
    return "unknown.mp4";
}

std::string argumentsOf(Lesson lesson) {
    // Faststart puts the index at the front, so a file cut short still has it. Without B-frames
    // the packets lie in the order shown. "-f mp4" is needed because the temporary name does not
    // end in .mp4.
    const std::string encode =
        " -c:v libx264 -preset ultrafast -bf 0 -pix_fmt yuv420p -movflags +faststart -f mp4";
    switch (lesson) {
        case Lesson::Short:
            return "-f lavfi -i testsrc2=size=160x90:rate=10 -t 2 -g 10" + encode;
        case Lesson::Long:
            return "-f lavfi -i testsrc2=size=64x36:rate=10 -t 130 -g 10" + encode;
        case Lesson::Odd:
            // 1209 pictures at 10 per second last 120.9 s.
            return "-f lavfi -i testsrc2=size=64x36:rate=10 -frames:v 1209 -g 10" + encode;
        case Lesson::TenMinutes:
            return "-f lavfi -i testsrc2=size=64x36:rate=2 -t 600 -g 4" + encode;
    }
    return "";
}

}  // namespace

std::string folder() {
    const fs::path dir = fs::path(ORBILO_BINARY_DIR) / "test-media" / "lessons";
    fs::create_directories(dir);
    return dir.string();
}

std::string fileName(Lesson lesson) {
    const fs::path target = fs::path(folder()) / nameOf(lesson);
    if (!fs::exists(target)) {
        // The process ID keeps test processes that run side by side from writing into one file.
        const fs::path temp = target.string() + ".tmp-" + std::to_string(::getpid());
        const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y " + argumentsOf(lesson) +
                                    " '" + temp.string() + "'";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("ffmpeg failed: " + command);
        fs::rename(temp, target);
    }
    return nameOf(lesson);
}

std::size_t offsetOfPicture(Lesson lesson, double seconds) {
    const std::string path = (fs::path(folder()) / fileName(lesson)).string();
    const std::string command =
        "ffprobe -v error -select_streams v -show_entries packet=pts_time,pos -of csv=p=0 '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("ffprobe failed: " + command);
    char line[256];
    std::size_t found = 0;
    while (std::fgets(line, sizeof line, pipe)) {
        double pts = 0;
        long long pos = 0;
        if (std::sscanf(line, "%lf,%lld", &pts, &pos) == 2 && pts >= seconds - 1e-6) {
            found = static_cast<std::size_t>(pos);
            break;
        }
    }
    // Reads the rest so that ffprobe can finish writing before the pipe closes.
    while (std::fgets(line, sizeof line, pipe)) {
    }
    ::pclose(pipe);
    // 0 can stand for "not found" because an MP4 file begins with a header, never with a picture.
    if (found == 0)
        throw std::runtime_error("no picture at " + std::to_string(seconds) + " in " + path);
    return found;
}

}  // namespace lessonclips
