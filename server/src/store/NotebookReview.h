#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server::store {

// One line of a notebook entry's review log.
struct NotebookReview {
    // What happened (the kind column's texts).
    static constexpr const char* RESULT = "result";        // a result of revising (result, uploadId)
    static constexpr const char* CHALLENGE = "challenge";  // answered wrongly again in a challenge (result 0)
    static constexpr const char* OPENED = "opened";        // the detail opened, the day's practice counted
    static constexpr const char* POSTPONED = "postponed";  // moved by the daily cap (fromDay, toDay)

    std::int64_t id = 0;
    std::int64_t entryId = 0;
    std::int64_t userId = 0;
    std::int64_t time = 0;
    std::string kind;
    std::optional<int> result;  // 0 wrong, 1 right, 2 partly right
    std::optional<std::string> uploadId;
    std::optional<std::int64_t> fromDay;
    std::optional<std::int64_t> toDay;
};

}  // namespace server::store
