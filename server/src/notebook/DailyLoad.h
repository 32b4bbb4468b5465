#pragma once

#include <cstdint>
#include <vector>

namespace server::notebook {

struct DueEntry {
    std::int64_t entryId = 0;
    std::int64_t dueDay = 0;  // the day the schedule would like it revised
};

// An entry that the cap moved past the day it would be due (or past today, when it was overdue).
struct Postponement {
    std::int64_t entryId = 0;
    std::int64_t fromDay = 0;  // its due day before
    std::int64_t toDay = 0;    // the day it moves to
    bool operator==(const Postponement&) const = default;
};

struct DailyLoad {
    std::vector<std::int64_t> today;      // today's due list, most overdue first
    std::vector<Postponement> postponed;  // in the order of their due days
};

// Keeps every day's revision within `cap` entries. Entries are taken in the order of their due days
// (the older entry first within a day) and each goes to the first day, from its due day or today
// whichever is later, that still has room; so the most overdue are revised first and an entry is
// never brought forward. A cap of 0 or less puts everything due into today's list and moves nothing.
DailyLoad spreadDueEntries(std::vector<DueEntry> entries, std::int64_t today, int cap);

}  // namespace server::notebook
