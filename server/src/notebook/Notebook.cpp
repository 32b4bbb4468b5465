/*
 * Connects stored entries with the memory curve: add() creates an entry or restarts it, and
 * practise() advances it at most once per calendar day. Each reads the clock once and derives the
 * day from that value, so the stored time and day agree.
 */
#include "notebook/Notebook.h"

#include "notebook/MemoryCurve.h"
#include "util/Refusal.h"

namespace server::notebook {

Notebook::Added Notebook::add(std::int64_t userId, std::int64_t courseId, std::int64_t topicId,
                              std::int64_t exerciseId) {
    // An unknown exercise, one of another role and a course or topic mismatch all get the same
    // refusal.
    auto exercise = store_.exercise(exerciseId);
    if (!exercise || exercise->role != store::ExerciseRole::Challenge || exercise->courseId != courseId ||
        exercise->topicId != topicId) {
        throw util::Refusal("题目不存在");
    }
    std::int64_t now = clock_.now();
    MemoryCurve::Schedule schedule = MemoryCurve::start(calendar_.day(now));
    Added added;
    // The lookup and the write share a transaction, so the choice between restarting and inserting
    // still holds when the write happens. The return inside leaves only the lambda.
    store_.inTransaction([&] {
        if (auto existing = store_.notebookEntryFor(userId, exerciseId)) {
            store_.restartNotebookEntry(existing->id, schedule.stage, schedule.dueDay);
            added = {existing->id, true};
            return;
        }
        store::NotebookRecord entry;
        entry.userId = userId;
        entry.exerciseId = exerciseId;
        entry.created = now;
        entry.stage = schedule.stage;
        entry.dueDay = schedule.dueDay;
        added = {store_.addNotebookEntry(entry), false};
    });
    return added;
}

store::NotebookRecord Notebook::practise(std::int64_t userId, std::int64_t entryId) {
    auto entry = store_.notebookEntry(userId, entryId);
    if (!entry) {
        throw util::Refusal("错题不存在");
    }
    std::int64_t now = clock_.now();
    std::int64_t day = calendar_.day(now);
    // A repeat on the same day changes nothing. Without this check the stage and due day would
    // come out the same, but practiceCount would rise with every page load.
    if (entry->lastPracticeDay == day) {
        return *entry;
    }
    MemoryCurve::Schedule next = MemoryCurve::practise({entry->stage, entry->dueDay}, day);
    // On success the copy read earlier is brought in line with what was recorded, which saves a
    // second read. On false it is read again, and the earlier copy serves if the entry is gone.
    if (store_.recordPractice(userId, entryId, now, day, next.stage, next.dueDay)) {
        entry->stage = next.stage;
        entry->dueDay = next.dueDay;
        entry->practiceCount += 1;
        entry->lastPractice = now;
        entry->lastPracticeDay = day;
        return *entry;
    }
    // Another request counted today's practice first.
    return store_.notebookEntry(userId, entryId).value_or(*entry);
}

}  // namespace server::notebook
