/*
 * Keeps a user's notebook of wrongly answered exercises and moves its entries along the revision
 * schedule. Each operation reads the clock once, turns the time into a calendar day, lets the
 * scheduler or spreadDueEntries() work out the new days, and writes the outcome with a log line
 * through the store in a transaction. Records already loaded are changed alongside the store, so
 * callers get the new state without a second read. Repeated uploads and concurrent requests are
 * settled by what the store's calls return, not by state held here.
 */
#include "notebook/Notebook.h"

#include "notebook/DailyLoad.h"
#include "notebook/StoredSettings.h"
#include "util/Refusal.h"

namespace server::notebook {

namespace {

constexpr const char* NOT_FOUND = "错题不存在";

// Fills only what every kind of line shares; the result, the upload id and the days moved are set
// by the callers whose kind has them.
store::NotebookReview logLine(std::int64_t userId, std::int64_t entryId, std::int64_t time,
                              const char* kind) {
    store::NotebookReview line;
    line.entryId = entryId;
    line.userId = userId;
    line.time = time;
    line.kind = kind;
    return line;
}

}  // namespace

// Built from the stored settings on every call, so a changed setting takes effect with the next
// answer.
RevisionScheduler Notebook::scheduler() const {
    return RevisionScheduler(clock_, calendar_, storedRevisionSettings(store_));
}

RevisionState Notebook::stateOf(const store::NotebookRecord& entry) {
    return {{entry.stability, entry.difficulty}, entry.lastReviewDay, entry.dueDay};
}

// Writes the state to the store and to the caller's record together; the record must match
// afterwards because recordResult() hands it out. An unchanged state costs no write.
void Notebook::schedule(store::NotebookRecord& entry, const RevisionState& state) {
    if (state == stateOf(entry)) {
        return;
    }
    store_.scheduleNotebookEntry(
        entry.userId, entry.id,
        {state.memory.stability, state.memory.difficulty, state.lastReviewDay, state.dueDay});
    entry.stability = state.memory.stability;
    entry.difficulty = state.memory.difficulty;
    entry.lastReviewDay = state.lastReviewDay;
    entry.dueDay = state.dueDay;
}

Notebook::Added Notebook::add(std::int64_t userId, std::int64_t courseId, std::int64_t topicId,
                              std::int64_t exerciseId) {
    auto exercise = store_.exercise(exerciseId);
    // The course and topic sent along must be the exercise's own, and only challenge exercises can
    // enter the notebook; a mismatch is refused just like an unknown id.
    if (!exercise || exercise->role != store::ExerciseRole::Challenge || exercise->courseId != courseId ||
        exercise->topicId != topicId) {
        throw util::Refusal("题目不存在");
    }
    std::int64_t now = clock_.now();
    std::int64_t day = calendar_.day(now);
    RevisionScheduler revision = scheduler();
    Added added;
    store_.inTransaction([&] {
        // Looked up inside the transaction that also does the insert. An exercise already in the
        // notebook gets no second entry: its schedule takes another wrong result, and the returned
        // flag is true.
        if (auto existing = store_.notebookEntryFor(userId, exerciseId)) {
            schedule(*existing, revision.recordOn(stateOf(*existing), PracticeResult::Wrong, day));
            store::NotebookReview line = logLine(userId, existing->id, now, store::NotebookReview::CHALLENGE);
            line.result = static_cast<int>(PracticeResult::Wrong);
            store_.addNotebookReview(line);
            added = {existing->id, true};
            return;
        }
        // A new entry gets its first schedule directly and no review line; only later answers are
        // logged here.
        RevisionState start = revision.startOn(day);
        store::NotebookRecord entry;
        entry.userId = userId;
        entry.exerciseId = exerciseId;
        entry.created = now;
        entry.dueDay = start.dueDay;
        entry.stability = start.memory.stability;
        entry.difficulty = start.memory.difficulty;
        entry.lastReviewDay = start.lastReviewDay;
        added = {store_.addNotebookEntry(entry), false};
    });
    return added;
}

store::NotebookRecord Notebook::practise(std::int64_t userId, std::int64_t entryId) {
    auto entry = store_.notebookEntry(userId, entryId);
    if (!entry) {
        throw util::Refusal(NOT_FOUND);
    }
    std::int64_t now = clock_.now();
    std::int64_t day = calendar_.day(now);
    // Practice counts once per calendar day, so opening the entry again today returns it
    // unchanged, without a transaction or a log line.
    if (entry->lastPracticeDay == day) {
        return *entry;
    }
    bool counted = false;
    store_.inTransaction([&] {
        // The check above ran outside the transaction, so the store's answer decides. Only the
        // request that really counted writes the OPENED line and updates its own copy.
        counted = store_.countPractice(userId, entryId, now, day);
        if (counted) {
            store_.addNotebookReview(logLine(userId, entryId, now, store::NotebookReview::OPENED));
        }
    });
    if (counted) {
        entry->practiceCount += 1;
        entry->lastPractice = now;
        entry->lastPracticeDay = day;
        return *entry;
    }
    // Another request counted today's practice first.
    return store_.notebookEntry(userId, entryId).value_or(*entry);
}

Notebook::Applied Notebook::recordResult(std::int64_t userId, std::int64_t entryId, PracticeResult result,
                                         const std::string& uploadId) {
    std::int64_t now = clock_.now();
    std::int64_t day = calendar_.day(now);
    RevisionScheduler revision = scheduler();
    Applied applied;
    store_.inTransaction([&] {
        // An upload id seen before means the client is sending the same result again. The answer
        // is the entry that first upload was logged for, whatever entryId says now, and nothing is
        // scheduled twice.
        if (auto seen = store_.notebookReview(userId, uploadId)) {
            auto entry = store_.notebookEntry(userId, seen->entryId);
            if (!entry) {
                throw util::Refusal(NOT_FOUND);
            }
            applied = {*entry, true};
            return;
        }
        auto entry = store_.notebookEntry(userId, entryId);
        if (!entry) {
            throw util::Refusal(NOT_FOUND);
        }
        store::NotebookReview line = logLine(userId, entryId, now, store::NotebookReview::RESULT);
        line.result = static_cast<int>(result);
        line.uploadId = uploadId;
        // The line goes in before the schedule moves: when the store does not accept it, the
        // result is treated as a repeat and the entry is returned untouched.
        if (!store_.addNotebookReview(line)) {
            applied = {*entry, true};
            return;
        }
        schedule(*entry, revision.recordOn(stateOf(*entry), result, day));
        // A result also counts as today's practice, unless the entry was already opened or
        // answered today; the schedule above moves either way.
        if (store_.countPractice(userId, entryId, now, day)) {
            entry->practiceCount += 1;
            entry->lastPractice = now;
            entry->lastPracticeDay = day;
        }
        applied = {*entry, false};
    });
    return applied;
}

Notebook::DueList Notebook::due(std::int64_t userId, int offset, int limit) {
    RevisionSettings settings = storedRevisionSettings(store_);
    std::int64_t now = clock_.now();
    std::int64_t day = calendar_.day(now);
    std::vector<DueEntry> entries;
    for (const store::NotebookDueDay& entry : store_.notebookDueDays(userId)) {
        entries.push_back({entry.entryId, entry.dueDay});
    }
    // With a cap of 2 and today 10, entries due on days 8, 9 and 10 leave the first two for today
    // and postpone the third from 10 to 11.
    DailyLoad load = spreadDueEntries(std::move(entries), day, settings.dailyCap);
    // Reading the due list therefore writes too, but only when something is over the cap; the
    // transaction is skipped otherwise.
    if (!load.postponed.empty()) {
        store_.inTransaction([&] {
            for (const Postponement& moved : load.postponed) {
                // A request at the same moment moved it first, or a result moved it meanwhile.
                if (!store_.postponeNotebookEntry(userId, moved.entryId, moved.fromDay, moved.toDay)) {
                    continue;
                }
                // Logged only after the move succeeded, so the log holds no postponement that did
                // not happen.
                store::NotebookReview line =
                    logLine(userId, moved.entryId, now, store::NotebookReview::POSTPONED);
                line.fromDay = moved.fromDay;
                line.toDay = moved.toDay;
                store_.addNotebookReview(line);
            }
        });
    }
    // Read after the moves, so postponed entries are missing from both the page and the total. The
    // total covers the whole day, not just this page.
    return {store_.dueNotebook(userId, day, offset, limit), store_.dueCount(userId, day)};
}

}  // namespace server::notebook
