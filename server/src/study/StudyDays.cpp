#include "study/StudyDays.h"

#include <algorithm>

namespace server::study {

namespace {

std::int64_t dayOfMs(std::int64_t ms, const util::Calendar& calendar) {
    std::int64_t seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    return calendar.day(seconds);
}

}  // namespace

std::vector<StudyDays::Share> StudyDays::share(std::int64_t startMs, std::int64_t endMs,
                                               std::int64_t playedMs, const util::Calendar& calendar) {
    std::int64_t first = dayOfMs(startMs, calendar);
    if (endMs <= startMs) {
        return {{first, playedMs}};
    }
    // The span ends before endMs: one that ends at midnight lies wholly on the day before.
    std::int64_t last = dayOfMs(endMs - 1, calendar);
    std::vector<Share> shares;
    std::int64_t given = 0;
    for (std::int64_t day = first; day <= last; ++day) {
        std::int64_t from = std::max(startMs, calendar.dayStart(day) * 1000);
        std::int64_t to = std::min(endMs, calendar.dayStart(day + 1) * 1000);
        // The checked upload holds both to a few days of milliseconds: the product fits 64 bits.
        std::int64_t part = day == last ? playedMs - given : playedMs * (to - from) / (endMs - startMs);
        shares.push_back({day, part});
        given += part;
    }
    return shares;
}

}  // namespace server::study
