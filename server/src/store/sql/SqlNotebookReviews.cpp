// The notebook's schedule and its review log.
#include "store/sql/SqlStore.h"
#include "store/sql/SqlStoreQueries.h"

namespace server::store::sql {

namespace {

// The order of these columns is the order of the indexes in readReview; change both together.
constexpr const char* REVIEW_COLUMNS =
    "SELECT id, entry_id, user_id, time, kind, result, upload_id, from_day, to_day FROM notebook_review ";

// The optional fields are set from non-NULL columns alone, so a recorded result of 0 stays
// distinct from no result.
NotebookReview readReview(const SqlRow& row) {
    NotebookReview review;
    review.id = row.integer(0);
    review.entryId = row.integer(1);
    review.userId = row.integer(2);
    review.time = row.integer(3);
    review.kind = row.text(4);
    if (!row.isNull(5)) {
        review.result = static_cast<int>(row.integer(5));
    }
    if (!row.isNull(6)) {
        review.uploadId = row.text(6);
    }
    review.fromDay = row.optionalInteger(7);
    review.toDay = row.optionalInteger(8);
    return review;
}

}  // namespace

// The user id in the condition keeps one pupil from moving another's entry. When no row matches,
// nothing changes and the caller is not told.
void SqlStore::scheduleNotebookEntry(std::int64_t userId, std::int64_t entryId,
                                     const NotebookSchedule& schedule) {
    change(
        "UPDATE notebook SET stability = ?3, difficulty = ?4, last_review_day = ?5, due_day = ?6 "
        "WHERE id = ?2 AND user_id = ?1",
        userId, entryId, schedule.stability, schedule.difficulty, schedule.lastReviewDay, schedule.dueDay);
}

// True when the practice was counted. A second call with the same day changes no row and gives
// false. The IS NULL test lets the first practice through, because NULL <> ?4 is not true in SQL.
bool SqlStore::countPractice(std::int64_t userId, std::int64_t entryId, std::int64_t time, std::int64_t day) {
    // The row lock makes a second request of the same day see the first one's day and count nothing.
    return change(
               "UPDATE notebook SET practice_count = practice_count + 1, last_practice = ?3, "
               "last_practice_day = ?4 "
               "WHERE id = ?2 AND user_id = ?1 AND (last_practice_day IS NULL OR last_practice_day <> ?4)",
               userId, entryId, time, day) > 0;
}

// Moves the entry only while it is still due on fromDay. After a move from day 10 to 12, a
// repeated request finds 12, changes nothing and gives false.
bool SqlStore::postponeNotebookEntry(std::int64_t userId, std::int64_t entryId, std::int64_t fromDay,
                                     std::int64_t toDay) {
    return change("UPDATE notebook SET due_day = ?4 WHERE id = ?2 AND user_id = ?1 AND due_day = ?3", userId,
                  entryId, fromDay, toDay) > 0;
}

std::vector<NotebookDueDay> SqlStore::notebookDueDays(std::int64_t userId) {
    return all(
        "SELECT id, due_day FROM notebook WHERE user_id = ?1",
        [](const SqlRow& row) {
            return NotebookDueDay{row.integer(0), row.integer(1)};
        },
        userId);
}

// An upload id this user has already sent inserts nothing, so RETURNING gives no row and the
// result is empty. notebookReview can then fetch the stored one.
std::optional<std::int64_t> SqlStore::addNotebookReview(const NotebookReview& review) {
    return insert(
        "INSERT INTO notebook_review(entry_id, user_id, time, kind, result, upload_id, from_day, to_day) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(user_id, upload_id) DO NOTHING RETURNING id",
        review.entryId, review.userId, review.time, review.kind, review.result, review.uploadId,
        review.fromDay, review.toDay);
}

std::optional<NotebookReview> SqlStore::notebookReview(std::int64_t userId, std::string_view uploadId) {
    return first(std::string(REVIEW_COLUMNS) + "WHERE user_id = ?1 AND upload_id = ?2", readReview, userId,
                 uploadId);
}

// Oldest first; the id settles the order of reviews with the same time.
std::vector<NotebookReview> SqlStore::notebookReviews(std::int64_t userId, std::int64_t entryId) {
    return all(std::string(REVIEW_COLUMNS) + "WHERE user_id = ?1 AND entry_id = ?2 ORDER BY time, id",
               readReview, userId, entryId);
}

}  // namespace server::store::sql
