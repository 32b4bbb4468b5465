#pragma once

#include <cstdint>

namespace server::store {

// A worked example shown during a video (at timeMs) or in the pause just before it (beforeVideo).
struct ExampleRecord {
    std::int64_t id = 0;
    std::int64_t videoId = 0;
    std::int64_t exerciseId = 0;
    std::int64_t timeMs = 0;
    bool beforeVideo = false;
    int position = 0;
};

}  // namespace server::store
