#pragma once

#include <cstdint>
#include <vector>

#include "notebook/MemoryModel.h"
#include "util/Calendar.h"
#include "util/Clock.h"

namespace server::notebook {

// The result of revising a notebook entry, with the values the application sends as `Result`.
enum class PracticeResult { Wrong = 0, Right = 1, Partly = 2 };

// Wrong is a lapse (Again); partly right is a recall that came hard (Hard); right is a plain recall
// (Good). Nothing the pupil reports means "too easy", so Easy is never given.
Grade gradeOf(PracticeResult result);

struct RevisionSettings {
    double desiredRetention = 0.9;  // the recall the schedule aims at on the due day
    int longestInterval = 365;      // days
    int dailyCap = 15;              // entries in a day's due list; 0 or less: no cap
};

// What the schedule keeps of a notebook entry.
struct RevisionState {
    MemoryState memory;
    std::int64_t lastReviewDay = 0;  // calendar day of the answer the interval counts from
    std::int64_t dueDay = 0;         // calendar day of the next revision
    bool operator==(const RevisionState&) const = default;
};

// One line of an entry's review log.
struct Review {
    std::int64_t time = 0;  // seconds since 1970
    PracticeResult result = PracticeResult::Wrong;
};

// Schedules notebook entries on the memory model: the interval is the number of whole calendar days
// after which recall is expected to fall to the desired retention, at least 1 and at most the longest
// interval. Only the first result of a calendar day moves the schedule (as only one practice a day
// counts); later ones of that day are logged and change nothing.
class RevisionScheduler {
public:
    RevisionScheduler(const util::Clock& clock, const util::Calendar& calendar,
                      RevisionSettings settings = {}, MemoryModel model = MemoryModel())
        : clock_(clock), calendar_(calendar), settings_(settings), model_(model) {}

    // A wrong answer in a challenge adds the entry now: it is due the next day.
    RevisionState start() const { return startOn(today()); }
    // A result given now. A wrong answer in a challenge to an entry already in the notebook is
    // recorded as a wrong result too: its stability falls instead of starting from nothing.
    RevisionState record(const RevisionState& state, PracticeResult result) const {
        return recordOn(state, result, today());
    }

    RevisionState startOn(std::int64_t day) const;
    RevisionState recordOn(const RevisionState& state, PracticeResult result, std::int64_t day) const;
    // The state after an entry's whole log, from the wrong answer that added it at `created`.
    RevisionState replay(std::int64_t created, const std::vector<Review>& log) const;

    // The state of an entry scheduled by the fixed curve of gaps 1, 2, 4, 7, 15 and 30 days, at that
    // step and due that day: its stability is the gap of its step, so its due day stays as it was and
    // a right answer on it grows the gap as the model does.
    RevisionState fromOldCurve(int stage, std::int64_t dueDay) const;

    // The whole days to the next revision of a memory of that stability.
    int intervalDays(double stability) const;

    std::int64_t today() const { return calendar_.day(clock_.now()); }
    const RevisionSettings& settings() const { return settings_; }

private:
    const util::Clock& clock_;
    const util::Calendar& calendar_;
    RevisionSettings settings_;
    MemoryModel model_;
};

}  // namespace server::notebook
