#pragma once

#include <cstdint>

namespace server::store {

// What the revision schedule writes of a notebook entry: the memory model's state and the due day.
struct NotebookSchedule {
    double stability = 0;
    double difficulty = 0;
    std::int64_t lastReviewDay = 0;
    std::int64_t dueDay = 0;
};

// An entry's id and the day it is due, as the daily cap spreads them.
struct NotebookDueDay {
    std::int64_t entryId = 0;
    std::int64_t dueDay = 0;
};

}  // namespace server::store
