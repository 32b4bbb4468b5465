/*
 * Computes schedules purely from a stage and a day number; storing them is left to the caller.
 */
#include "notebook/MemoryCurve.h"

#include <algorithm>

namespace server::notebook {

MemoryCurve::Schedule MemoryCurve::start(std::int64_t day) {
    return {0, day + INTERVALS[0]};
}

// With stage 2 due on day 10, practice on day 12 gives stage 3, due on 12 + 7 = 19; practice on
// day 9 keeps stage 2, due on 9 + 4 = 13. The clamp keeps a stored stage outside the table from
// indexing past it.
MemoryCurve::Schedule MemoryCurve::practise(Schedule current, std::int64_t day) {
    int stage = std::clamp(current.stage, 0, TOP_STAGE);
    if (day >= current.dueDay) {
        stage = std::min(stage + 1, TOP_STAGE);
    }
    return {stage, day + INTERVALS[static_cast<std::size_t>(stage)]};
}

}  // namespace server::notebook
