#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server::store {

struct VideoRecord {
    std::int64_t id = 0;
    std::int64_t topicId = 0;
    std::string name;
    double duration = 0;  // seconds
    std::string low;      // media paths of the three qualities
    std::string medium;
    std::string high;
    int position = 0;

    // The media path of its WebVTT captions: the seed writes them beside the videos it names
    // "…-high.mp4", as "….vtt"; other videos have none ("").
    std::string captions() const {
        constexpr std::string_view HIGH = "-high.mp4";
        if (high.size() <= HIGH.size() || high.compare(high.size() - HIGH.size(), HIGH.size(), HIGH) != 0)
            return {};
        return high.substr(0, high.size() - HIGH.size()) + ".vtt";
    }
};

}  // namespace server::store
