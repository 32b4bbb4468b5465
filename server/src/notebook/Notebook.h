#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "notebook/RevisionScheduler.h"
#include "store/Store.h"
#include "util/Calendar.h"
#include "util/Clock.h"

namespace server::notebook {

// A pupil's wrong-question notebook and its revision schedule: each entry's memory model
// (RevisionScheduler) moved by the results of revising, its review log, and a daily cap on the due
// list (spreadDueEntries). Every operation takes the pupil's own id; entries of other pupils are not
// found. The settings are read from the setting table at each operation.
class Notebook {
public:
    Notebook(store::Store& store, const util::Clock& clock, const util::Calendar& calendar)
        : store_(store), clock_(clock), calendar_(calendar) {}

    struct Added {
        std::int64_t entryId = 0;
        bool repeated = false;  // the question was in the notebook already: recorded as a wrong result
    };
    // Adds the question after a wrong answer. The course and topic are checked against the
    // question's own; a mismatch is refused.
    Added add(std::int64_t userId, std::int64_t courseId, std::int64_t topicId, std::int64_t exerciseId);

    // The entry for its owner's revising page. Opening it counts as that day's practice (once a day)
    // but moves nothing of its schedule: only a result says how well the pupil remembered.
    store::NotebookRecord practise(std::int64_t userId, std::int64_t entryId);

    struct Applied {
        store::NotebookRecord entry;
        bool repeated = false;  // an upload of that id was applied before; nothing changed now
    };
    // A result of revising, applied once per upload id: logged, the day's practice counted (once a
    // day), and the entry scheduled by its memory model.
    Applied recordResult(std::int64_t userId, std::int64_t entryId, PracticeResult result,
                         const std::string& uploadId);

    struct DueList {
        std::vector<store::NotebookRecord> entries;  // the page asked for, most overdue first
        int totalCount = 0;
    };
    // Today's due list, at most the daily cap; the entries beyond it move to the next days with room,
    // each noted in its log.
    DueList due(std::int64_t userId, int offset, int limit);

    // The schedule with the settings of now.
    RevisionScheduler scheduler() const;
    std::int64_t today() const { return calendar_.day(clock_.now()); }
    const util::Calendar& calendar() const { return calendar_; }

    static RevisionState stateOf(const store::NotebookRecord& entry);

private:
    void schedule(store::NotebookRecord& entry, const RevisionState& state);

    store::Store& store_;
    const util::Clock& clock_;
    const util::Calendar& calendar_;
};

}  // namespace server::notebook
