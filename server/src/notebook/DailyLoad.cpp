#include "notebook/DailyLoad.h"

#include <algorithm>

namespace server::notebook {

DailyLoad spreadDueEntries(std::vector<DueEntry> entries, std::int64_t today, int cap) {
    std::sort(entries.begin(), entries.end(), [](const DueEntry& a, const DueEntry& b) {
        return a.dueDay != b.dueDay ? a.dueDay < b.dueDay : a.entryId < b.entryId;
    });
    DailyLoad load;
    // Taken in due order, every entry lands on the day of the one before it or later, so one
    // filling day is enough to know where the room is.
    std::int64_t day = today;
    int taken = 0;
    for (const DueEntry& entry : entries) {
        std::int64_t wanted = std::max(entry.dueDay, today);
        if (cap <= 0) {
            if (wanted == today) {
                load.today.push_back(entry.entryId);
            }
            continue;
        }
        if (wanted > day) {
            day = wanted;
            taken = 0;
        }
        if (taken == cap) {
            ++day;
            taken = 0;
        }
        ++taken;
        if (day == today) {
            load.today.push_back(entry.entryId);
        }
        if (day > wanted) {
            load.postponed.push_back({entry.entryId, entry.dueDay, day});
        }
    }
    return load;
}

}  // namespace server::notebook
