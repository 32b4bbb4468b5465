// The learning record's statements, for both databases (as the rest of SqlStore: ?N parameters,
// upserts with ON CONFLICT, new rows reported by RETURNING).
#include "store/sql/SqlStore.h"

namespace server::store::sql {

// Tells a new upload from a repeated one: true when the row went in, false when this user already
// has that record id. The sums below add up blindly, so they should be updated only after true, in
// the same transaction.
bool SqlStore::addStudyRecord(const StudyRecord& record) {
    bool added = false;
    // RETURNING yields a row only for an actual insert, so the callback running at all is the
    // answer and the column's value is not read.
    select(
        "INSERT INTO study_record(user_id, record_id, course_id, topic_id, video_id, played_ms, position_ms, "
        "span_start, span_end, received) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) "
        "ON CONFLICT(user_id, record_id) DO NOTHING RETURNING user_id",
        SqlValue::list(record.userId, record.recordId, record.courseId, record.topicId, record.videoId,
                       record.playedMs, record.positionMs, record.spanStart, record.spanEnd, record.received),
        [&added](const SqlRow&) { added = true; });
    return added;
}

std::vector<CoveredRange> SqlStore::coveredRanges(std::int64_t userId, std::int64_t videoId) {
    std::vector<CoveredRange> ranges;
    select("SELECT start_ms, end_ms FROM study_range WHERE user_id = ?1 AND video_id = ?2 ORDER BY start_ms",
           SqlValue::list(userId, videoId), [&ranges](const SqlRow& row) {
               ranges.push_back({row.integer(0), row.integer(1)});
           });
    return ranges;
}

// Deletes and rewrites the set, so an empty vector leaves no ranges. Outside a transaction, a
// failure halfway would lose ranges already stored. Two ranges with the same start break the
// table's primary key, so overlapping ones have to be merged beforehand.
void SqlStore::putCoveredRanges(std::int64_t userId, std::int64_t videoId,
                                const std::vector<CoveredRange>& ranges) {
    execute("DELETE FROM study_range WHERE user_id = ?1 AND video_id = ?2", SqlValue::list(userId, videoId));
    for (const CoveredRange& range : ranges) {
        execute("INSERT INTO study_range(user_id, video_id, start_ms, end_ms) VALUES (?1, ?2, ?3, ?4)",
                SqlValue::list(userId, videoId, range.startMs, range.endMs));
    }
}

// Adds to the played time and moves the position only forward in seenAt. With 60000 played,
// position 40000 and seen_at 100 stored, a late call with 5000, 10000 and 90 gives 65000 played
// and keeps 40000 and 100. The covered length is replaced even then, because it describes the
// whole set of ranges. An equal seenAt takes the new position.
void SqlStore::addVideoStudy(std::int64_t userId, std::int64_t videoId, std::int64_t playedMs,
                             std::int64_t coveredMs, std::int64_t positionMs, std::int64_t seenAt) {
    // The stored columns are written with their table name because PostgreSQL finds a bare name
    // ambiguous beside excluded. Both CASE tests see the old seen_at, whatever the same update
    // assigns to it.
    execute(
        "INSERT INTO study_video(user_id, video_id, played_ms, covered_ms, position_ms, seen_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(user_id, video_id) DO UPDATE SET "
        "played_ms = study_video.played_ms + excluded.played_ms, covered_ms = excluded.covered_ms, "
        "position_ms = CASE WHEN excluded.seen_at >= study_video.seen_at THEN excluded.position_ms "
        "ELSE study_video.position_ms END, "
        "seen_at = CASE WHEN excluded.seen_at >= study_video.seen_at THEN excluded.seen_at "
        "ELSE study_video.seen_at END",
        SqlValue::list(userId, videoId, playedMs, coveredMs, positionMs, seenAt));
}

std::optional<VideoStudy> SqlStore::videoStudy(std::int64_t userId, std::int64_t videoId) {
    std::optional<VideoStudy> study;
    // Columns are read by index, so the SELECT list must keep the order of the VideoStudy
    // initialiser.
    select(
        "SELECT played_ms, covered_ms, position_ms, seen_at FROM study_video WHERE user_id = ?1 AND video_id "
        "= ?2",
        SqlValue::list(userId, videoId), [&study](const SqlRow& row) {
            study = VideoStudy{row.integer(0), row.integer(1), row.integer(2), row.integer(3)};
        });
    return study;
}

// Adds to the day's sum: 60000 stored and 30000 passed gives 90000. Calling it twice for one
// upload counts the time twice.
void SqlStore::addStudyDay(std::int64_t userId, std::int64_t courseId, std::int64_t day,
                           std::int64_t playedMs) {
    execute(
        "INSERT INTO study_day(user_id, course_id, day, played_ms) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT(user_id, course_id, day) DO UPDATE SET played_ms = study_day.played_ms + "
        "excluded.played_ms",
        SqlValue::list(userId, courseId, day, playedMs));
}

void SqlStore::putLastViewing(std::int64_t userId, const LastViewing& viewing) {
    // The WHERE belongs to the update, so an older viewing changes nothing and raises no error. It
    // guards all columns at once, which keeps course, topic, video and position from the same
    // viewing.
    execute(
        "INSERT INTO last_viewing(user_id, course_id, topic_id, video_id, position_ms, seen_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(user_id) DO UPDATE SET course_id = excluded.course_id, "
        "topic_id = excluded.topic_id, video_id = excluded.video_id, position_ms = excluded.position_ms, "
        "seen_at = excluded.seen_at WHERE excluded.seen_at >= last_viewing.seen_at",
        SqlValue::list(userId, viewing.courseId, viewing.topicId, viewing.videoId, viewing.positionMs,
                       viewing.seenAt));
}

// The user id is the table's primary key, so at most one row arrives; a user without a viewing
// gives an empty optional.
std::optional<LastViewing> SqlStore::lastViewing(std::int64_t userId) {
    std::optional<LastViewing> viewing;
    select("SELECT course_id, topic_id, video_id, position_ms, seen_at FROM last_viewing WHERE user_id = ?1",
           SqlValue::list(userId), [&viewing](const SqlRow& row) {
               viewing = LastViewing{row.integer(0), row.integer(1), row.integer(2), row.integer(3),
                                     row.integer(4)};
           });
    return viewing;
}

}  // namespace server::store::sql
