#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace server::seed {

// What the seed asks the media generator for. Paths are relative to the media folder.
struct MediaJobs {
    // Lines of text drawn at one place in one style.
    struct TextBlock {
        std::vector<std::string> lines;
        int x = 0;
        int y = 0;
        int size = 24;
        std::string colour = "0x444444";
        int lineSpacing = 8;
        bool centred = false;  // horizontally, about the picture's middle
    };
    // A filled rectangle.
    struct Box {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        std::string colour = "0xffffff";
    };
    struct Picture {
        std::filesystem::path output;  // a .png
        int width = 0;
        int height = 0;
        std::string background;  // "0xRRGGBB"
        std::vector<Box> boxes;  // drawn first, under the text
        std::vector<TextBlock> blocks;
    };
    // One line the lesson says, from `start` to `end` seconds of its video.
    struct Cue {
        double start = 0;
        double end = 0;
        std::string text;
    };
    struct Video {
        // Low, medium and high quality, each an .mp4 of its own size.
        std::array<std::filesystem::path, 3> outputs;
        // A WebVTT file of the cues, which the video also speaks; none without cues.
        std::filesystem::path captions;
        std::vector<Cue> cues;
        std::string title;
        std::string subtitle;
        int seconds = 20;
        std::string colour;
    };

    std::vector<Picture> pictures;
    std::vector<Video> videos;
};

}  // namespace server::seed
