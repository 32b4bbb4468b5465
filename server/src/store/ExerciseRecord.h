#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/ExerciseOption.h"

namespace server::store {

enum class ExerciseRole { Challenge = 1, Example = 2 };

struct ExerciseRecord {
    std::int64_t id = 0;
    std::int64_t courseId = 0;
    std::int64_t topicId = 0;
    ExerciseRole role = ExerciseRole::Challenge;
    std::string typeText;   // "单选题", "填空题", ...
    std::string levelText;  // "简单", "中等", "较难"
    std::string content;    // media path of the question picture (first page of an example)
    std::string result;     // media path of the key picture
    std::string analysis;   // media path of the explanation picture
    int imageCount = 1;
    int position = 0;
    std::vector<ExerciseOption> options;
};

}  // namespace server::store
