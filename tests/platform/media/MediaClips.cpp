/*
 * Builds the media clips that tests ask for and hands out their paths. clipPath joins the folder
 * with the clip's fixed file name and calls make only if that file is missing. make lets ffmpeg
 * encode a synthetic picture and tone, or writes plain text, under a temporary name and renames
 * the result; this matters because existence is the only sign that a clip is complete.
 */
#include "platform/media/MediaClips.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace mediatest {

namespace {

namespace fs = std::filesystem;

const char* fileName(Clip clip) {
    switch (clip) {
        case Clip::H264Aac:
            return "av-h264-aac.mp4";
        case Clip::Vp9Opus:
            return "av-vp9-opus.webm";
        case Clip::VideoOnly:
            return "video-only.mp4";
        case Clip::AudioOnly:
            return "audio-only.m4a";
        case Clip::IndexLast:
            return "index-last-cut.mp4";
        case Clip::NotAVideo:
            return "not-a-video.txt";
    }
    return "unknown";
}

// At 25 frames per second, the -g 50 used below puts key frames at most 50 / 25 = 2 s apart.
const std::string PICTURE = "-f lavfi -i testsrc2=size=320x180:rate=25";
const std::string SOUND = "-f lavfi -i sine=frequency=440:sample_rate=48000";

// Gives the inputs and output options for ffmpeg. The container is named with -f since the
// temporary file name has no extension that ffmpeg could go by.
std::string encodeArguments(Clip clip) {
    switch (clip) {
        case Clip::H264Aac:
            return PICTURE + " " + SOUND +
                   " -t 5 -c:v libx264 -preset ultrafast -g 50 -pix_fmt yuv420p -c:a aac -b:a 64k"
                   " -movflags +faststart -f mp4";
        case Clip::Vp9Opus:
            return PICTURE + " " + SOUND +
                   " -t 5 -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -b:v 300k -g 50 -c:a libopus -b:a "
                   "48k"
                   " -f webm";
        case Clip::VideoOnly:
            return PICTURE +
                   " -t 2 -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -movflags +faststart -f mp4";
        case Clip::AudioOnly:
            return SOUND + " -t 2 -c:a aac -b:a 64k -movflags +faststart -f mp4";
        case Clip::IndexLast:
            // Without faststart the MP4 index stays behind the media data, which make relies on
            // when it cuts the file in half.
            return PICTURE + " " + SOUND +
                   " -t 5 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -f mp4";
        case Clip::NotAVideo:
            return "";
    }
    return "";
}

void make(Clip clip, const fs::path& target) {
    const fs::path temp = target.string() + ".tmp-" + std::to_string(::getpid());
    if (clip == Clip::NotAVideo) {
        std::ofstream out(temp);
        for (int i = 0; i < 2000; ++i) {
            out << "This is a lesson plan, line " << i << ", and not a video at all.\n";
        }
    } else {
        const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y " +
                                    encodeArguments(clip) + " '" + temp.string() + "'";
        if (std::system(command.c_str()) != 0) {
            throw std::runtime_error("ffmpeg failed: " + command);
        }
        if (clip == Clip::IndexLast) {
            fs::resize_file(temp, fs::file_size(temp) / 2);  // the index at the end is gone
        }
    }
    // If two processes make the same clip, the later rename replaces the earlier file, and both
    // find a complete clip.
    fs::rename(temp, target);
}

}  // namespace

std::string clipFolder() {
    // A new folder name whenever the clips change, so stale ones are never used.
    const fs::path folder = fs::path(ORBILO_BINARY_DIR) / "test-media" / "v2";
    fs::create_directories(folder);
    return folder.string();
}

std::string clipPath(Clip clip) {
    const fs::path path = fs::path(clipFolder()) / fileName(clip);
    if (!fs::exists(path)) {
        make(clip, path);
    }
    return path.string();
}

}  // namespace mediatest
