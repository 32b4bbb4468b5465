#pragma once

#include <cstdint>
#include <string>

namespace server::store {

struct TopicRecord {
    std::int64_t id = 0;
    std::int64_t courseId = 0;
    std::string name;  // "$" separates folder levels
    int position = 0;

    // Derived when read.
    double totalTime = 0;  // 0: still being made
    std::int64_t studiedTime = 0;
};

}  // namespace server::store
