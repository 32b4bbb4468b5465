/*
 * Turns the memory model's stability and difficulty into calendar days for notebook entries.
 * startOn gives an entry its first state, recordOn moves a state by one result, and replay runs a
 * whole log through both. The state passed in is left as it was; a new one is returned.
 */
#include "notebook/RevisionScheduler.h"

#include <algorithm>
#include <cmath>

#include "notebook/MemoryCurve.h"

namespace server::notebook {

Grade gradeOf(PracticeResult result) {
    switch (result) {
        case PracticeResult::Right:
            return Grade::Good;
        case PracticeResult::Partly:
            return Grade::Hard;
        case PracticeResult::Wrong:
            break;
    }
    return Grade::Again;
}

int RevisionScheduler::intervalDays(double stability) const {
    double days = std::round(MemoryModel::daysUntil(settings_.desiredRetention, stability));
    // Clamping comes before the cast, since a double too large for int cannot be converted. The
    // inner max keeps the upper bound from falling below 1.
    return static_cast<int>(std::clamp(days, 1.0, double(std::max(settings_.longestInterval, 1))));
}

RevisionState RevisionScheduler::startOn(std::int64_t day) const {
    MemoryState memory = model_.first(Grade::Again);
    return {memory, day, day + intervalDays(memory.stability)};
}

RevisionState RevisionScheduler::recordOn(const RevisionState& state, PracticeResult result,
                                          std::int64_t day) const {
    if (day <= state.lastReviewDay) {
        return state;
    }
    MemoryState memory = model_.next(state.memory, gradeOf(result), double(day - state.lastReviewDay));
    return {memory, day, day + intervalDays(memory.stability)};
}

// The log must run oldest first: recordOn ignores a review whose day is not after the last one
// counted.
RevisionState RevisionScheduler::replay(std::int64_t created, const std::vector<Review>& log) const {
    RevisionState state = startOn(calendar_.day(created));
    for (const Review& review : log) {
        state = recordOn(state, review.result, calendar_.day(review.time));
    }
    return state;
}

RevisionState RevisionScheduler::fromOldCurve(int stage, std::int64_t dueDay) const {
    int gap = MemoryCurve::INTERVALS[static_cast<std::size_t>(std::clamp(stage, 0, MemoryCurve::TOP_STAGE))];
    // The curve never knew whether the pupil answered right: the difficulty stays that of the
    // wrong answer that added the entry.
    MemoryState memory{double(gap), model_.first(Grade::Again).difficulty};
    // A gap of 4 and due day 100 put the last review on day 96.
    return {memory, dueDay - gap, dueDay};
}

}  // namespace server::notebook
