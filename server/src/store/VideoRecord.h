#pragma once

#include <cstdint>
#include <string>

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
};

}  // namespace server::store
