#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "store/Store.h"
#include "util/Calendar.h"
#include "util/Clock.h"

namespace server::notebook {

// A pupil's wrong-question notebook and its memory-curve schedule. Every operation takes the
// pupil's own id; entries of other pupils are not found.
class Notebook {
public:
    Notebook(store::Store& store, const util::Clock& clock, const util::Calendar& calendar)
        : store_(store), clock_(clock), calendar_(calendar) {}

    struct Added {
        std::int64_t entryId = 0;
        bool repeated = false;  // the question was in the notebook already; its schedule starts again
    };
    // Adds the question after a wrong answer. The course and topic are checked against the
    // question's own; a mismatch is refused.
    Added add(std::int64_t userId, std::int64_t courseId, std::int64_t topicId, std::int64_t exerciseId);

    // The entry for its owner's revising page; counts as that day's practice.
    store::NotebookRecord practise(std::int64_t userId, std::int64_t entryId);

    std::int64_t today() const { return calendar_.day(clock_.now()); }
    const util::Calendar& calendar() const { return calendar_; }

private:
    store::Store& store_;
    const util::Clock& clock_;
    const util::Calendar& calendar_;
};

}  // namespace server::notebook
