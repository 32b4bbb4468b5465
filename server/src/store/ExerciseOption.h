#pragma once

#include <string>

namespace server::store {

struct ExerciseOption {
    std::string content;  // the option's letter
    bool isAnswer = false;
};

}  // namespace server::store
