#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server::store {

// One entry of a pupil's wrong-question notebook with the names it is shown under.
struct NotebookRecord {
    std::int64_t id = 0;
    std::int64_t userId = 0;
    std::int64_t exerciseId = 0;
    std::int64_t created = 0;  // when the question entered the notebook
    int stage = 0;             // step on the fixed curve of before the memory model; no longer moved
    std::int64_t dueDay = 0;   // calendar day of the next practice
    // The memory model's state (see notebook::RevisionState).
    double stability = 0;
    double difficulty = 0;
    std::int64_t lastReviewDay = 0;  // calendar day of the answer the interval counts from
    int practiceCount = 0;
    std::optional<std::int64_t> lastPractice;     // time
    std::optional<std::int64_t> lastPracticeDay;  // calendar day

    // Joined when read.
    std::int64_t courseId = 0;
    std::string courseName;
    std::int64_t topicId = 0;
    std::string topicName;
    std::string questionContent;  // media path
};

}  // namespace server::store
