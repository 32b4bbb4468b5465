#pragma once

#include <string>
#include <vector>

namespace platform::media {

// One timed caption: shown from `start` (included) to `end` (excluded), media seconds.
struct CaptionCue {
    double start = 0;
    double end = 0;
    std::vector<std::string> lines;  // plain UTF-8 text, one entry per line

    bool operator==(const CaptionCue&) const = default;
};

}  // namespace platform::media
