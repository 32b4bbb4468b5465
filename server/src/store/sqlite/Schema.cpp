#include "store/sqlite/Schema.h"

#include "store/StoreError.h"

namespace server::store::sqlite {

namespace {

// The whole script runs in one sqlite3_exec call. Deletes cascade down two trees: a user takes
// along tokens, study rows and notebook entries; a course takes its topics, videos, exercises,
// options and examples, and with them the study and notebook rows that refer to them.
// login_failure has no reference to user, so it can hold names without an account and its rows
// survive the deletion of one.
constexpr const char* TABLES = R"SQL(
CREATE TABLE setting (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE user (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    sex INTEGER NOT NULL DEFAULT 0,
    school_id INTEGER NOT NULL DEFAULT 0,
    grade_id INTEGER NOT NULL DEFAULT 0,
    photo TEXT NOT NULL DEFAULT '',
    disabled INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL
);
CREATE TABLE token (
    hash TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES user(id) ON DELETE CASCADE,
    expires INTEGER NOT NULL
);
CREATE INDEX token_expires ON token(expires);
CREATE TABLE login_failure (
    name TEXT PRIMARY KEY,
    count INTEGER NOT NULL,
    last INTEGER NOT NULL,
    blocked_until INTEGER NOT NULL
);
CREATE TABLE course (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    picture TEXT NOT NULL DEFAULT '',
    version TEXT NOT NULL,
    grade INTEGER NOT NULL,
    grade_name TEXT NOT NULL,
    subject INTEGER NOT NULL,
    subject_name TEXT NOT NULL,
    teacher TEXT NOT NULL,
    semester INTEGER NOT NULL,
    plan_time INTEGER NOT NULL,
    star INTEGER NOT NULL,
    position INTEGER NOT NULL,
    -- Kept by the store as topics and videos are added, so the catalogue is read without aggregates.
    total_time REAL NOT NULL DEFAULT 0,
    topic_count INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX course_order ON course(position, id);
CREATE TABLE topic (
    id INTEGER PRIMARY KEY,
    course_id INTEGER NOT NULL REFERENCES course(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    position INTEGER NOT NULL,
    total_time REAL NOT NULL DEFAULT 0
);
CREATE INDEX topic_course ON topic(course_id, position);
CREATE TABLE video (
    id INTEGER PRIMARY KEY,
    topic_id INTEGER NOT NULL REFERENCES topic(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    duration REAL NOT NULL,
    low TEXT NOT NULL DEFAULT '',
    medium TEXT NOT NULL DEFAULT '',
    high TEXT NOT NULL DEFAULT '',
    position INTEGER NOT NULL
);
CREATE INDEX video_topic ON video(topic_id, position);
CREATE TABLE exercise (
    id INTEGER PRIMARY KEY,
    course_id INTEGER NOT NULL REFERENCES course(id) ON DELETE CASCADE,
    topic_id INTEGER NOT NULL REFERENCES topic(id) ON DELETE CASCADE,
    role INTEGER NOT NULL,
    type_text TEXT NOT NULL,
    level_text TEXT NOT NULL,
    content TEXT NOT NULL DEFAULT '',
    result TEXT NOT NULL DEFAULT '',
    analysis TEXT NOT NULL DEFAULT '',
    image_count INTEGER NOT NULL,
    position INTEGER NOT NULL
);
CREATE INDEX exercise_topic ON exercise(topic_id, role, position);
CREATE TABLE exercise_option (
    exercise_id INTEGER NOT NULL REFERENCES exercise(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    content TEXT NOT NULL,
    is_answer INTEGER NOT NULL,
    PRIMARY KEY (exercise_id, position)
);
CREATE TABLE example (
    id INTEGER PRIMARY KEY,
    video_id INTEGER NOT NULL REFERENCES video(id) ON DELETE CASCADE,
    exercise_id INTEGER NOT NULL REFERENCES exercise(id) ON DELETE CASCADE,
    time_ms INTEGER NOT NULL,
    before_video INTEGER NOT NULL,
    position INTEGER NOT NULL
);
CREATE INDEX example_video ON example(video_id, position);
CREATE TABLE study (
    user_id INTEGER NOT NULL REFERENCES user(id) ON DELETE CASCADE,
    topic_id INTEGER NOT NULL REFERENCES topic(id) ON DELETE CASCADE,
    seconds INTEGER NOT NULL,
    visits INTEGER NOT NULL,
    PRIMARY KEY (user_id, topic_id)
);
CREATE INDEX study_topic ON study(topic_id);
CREATE TABLE notebook (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES user(id) ON DELETE CASCADE,
    exercise_id INTEGER NOT NULL REFERENCES exercise(id) ON DELETE CASCADE,
    created INTEGER NOT NULL,
    stage INTEGER NOT NULL,
    due_day INTEGER NOT NULL,
    practice_count INTEGER NOT NULL,
    last_practice INTEGER,
    last_practice_day INTEGER,
    UNIQUE (user_id, exercise_id)
);
CREATE INDEX notebook_due ON notebook(user_id, due_day);
CREATE INDEX notebook_created ON notebook(user_id, created);
)SQL";

// Version 2: a number bumped by every change to a course row, which the servers read to know
// whether the catalogue pages they keep are still those of the database.
constexpr const char* CATALOGUE_VERSION = R"SQL(
CREATE TABLE catalogue_version (version INTEGER NOT NULL);
INSERT INTO catalogue_version(version) VALUES (1);
CREATE TRIGGER course_added AFTER INSERT ON course
BEGIN UPDATE catalogue_version SET version = version + 1; END;
CREATE TRIGGER course_changed AFTER UPDATE ON course
BEGIN UPDATE catalogue_version SET version = version + 1; END;
CREATE TRIGGER course_removed AFTER DELETE ON course
BEGIN UPDATE catalogue_version SET version = version + 1; END;
)SQL";

// Version 3: the learning record. Every upload (its key makes a repeat add nothing) and the sums
// kept beside it in the same transaction: per video (played, covered ranges and their length, the
// position), per course and calendar day (played), and the pupil's last viewing. Times are
// milliseconds.
constexpr const char* STUDY_RECORD = R"SQL(
CREATE TABLE study_record (
    user_id INTEGER NOT NULL REFERENCES user(id) ON DELETE CASCADE,
    record_id TEXT NOT NULL,
    course_id INTEGER NOT NULL REFERENCES course(id) ON DELETE CASCADE,
    topic_id INTEGER NOT NULL REFERENCES topic(id) ON DELETE CASCADE,
    video_id INTEGER NOT NULL REFERENCES video(id) ON DELETE CASCADE,
    played_ms INTEGER NOT NULL,
    position_ms INTEGER NOT NULL,
    span_start INTEGER NOT NULL,
    span_end INTEGER NOT NULL,
    received INTEGER NOT NULL,
    PRIMARY KEY (user_id, record_id)
);
CREATE TABLE study_video (
    user_id INTEGER NOT NULL REFERENCES user(id) ON DELETE CASCADE,
    video_id INTEGER NOT NULL REFERENCES video(id) ON DELETE CASCADE,
    played_ms INTEGER NOT NULL,
    covered_ms INTEGER NOT NULL,
    position_ms INTEGER NOT NULL,
    seen_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, video_id)
);
CREATE TABLE study_range (
    user_id INTEGER NOT NULL REFERENCES user(id) ON DELETE CASCADE,
    video_id INTEGER NOT NULL REFERENCES video(id) ON DELETE CASCADE,
    start_ms INTEGER NOT NULL,
    end_ms INTEGER NOT NULL,
    PRIMARY KEY (user_id, video_id, start_ms)
);
CREATE TABLE study_day (
    user_id INTEGER NOT NULL REFERENCES user(id) ON DELETE CASCADE,
    course_id INTEGER NOT NULL REFERENCES course(id) ON DELETE CASCADE,
    day INTEGER NOT NULL,
    played_ms INTEGER NOT NULL,
    PRIMARY KEY (user_id, course_id, day)
);
CREATE TABLE last_viewing (
    user_id INTEGER PRIMARY KEY REFERENCES user(id) ON DELETE CASCADE,
    course_id INTEGER NOT NULL REFERENCES course(id) ON DELETE CASCADE,
    topic_id INTEGER NOT NULL REFERENCES topic(id) ON DELETE CASCADE,
    video_id INTEGER NOT NULL REFERENCES video(id) ON DELETE CASCADE,
    position_ms INTEGER NOT NULL,
    seen_at INTEGER NOT NULL
);
)SQL";

// Version 4: the memory model's state of every entry and the review log. The entries of the fixed
// curve of gaps 1, 2, 4, 7, 15 and 30 days move over at their step (notebook::RevisionScheduler::
// fromOldCurve): the stability is the step's gap, the difficulty that of the wrong answer that added
// them (7.1949), and the answer the interval counts from lies that gap before the due day, which
// stays as it was.
constexpr const char* REVIEW_LOG = R"SQL(
ALTER TABLE notebook ADD COLUMN stability REAL NOT NULL DEFAULT 0;
ALTER TABLE notebook ADD COLUMN difficulty REAL NOT NULL DEFAULT 0;
ALTER TABLE notebook ADD COLUMN last_review_day INTEGER NOT NULL DEFAULT 0;
UPDATE notebook SET difficulty = 7.1949, stability = CASE
    WHEN stage <= 0 THEN 1 WHEN stage = 1 THEN 2 WHEN stage = 2 THEN 4
    WHEN stage = 3 THEN 7 WHEN stage = 4 THEN 15 ELSE 30 END;
UPDATE notebook SET last_review_day = due_day - CAST(stability AS INTEGER);
CREATE TABLE notebook_review (
    id INTEGER PRIMARY KEY,
    entry_id INTEGER NOT NULL REFERENCES notebook(id) ON DELETE CASCADE,
    user_id INTEGER NOT NULL REFERENCES user(id) ON DELETE CASCADE,
    time INTEGER NOT NULL,
    kind TEXT NOT NULL,
    result INTEGER,
    upload_id TEXT,
    from_day INTEGER,
    to_day INTEGER
);
CREATE UNIQUE INDEX notebook_review_upload ON notebook_review(user_id, upload_id);
CREATE INDEX notebook_review_entry ON notebook_review(entry_id, time);
)SQL";

}  // namespace

void Schema::apply(Database& db) {
    // WAL is a property of the file: set once, every later connection uses it.
    db.execute("PRAGMA journal_mode = WAL");
    auto readVersion = [&db] {
        auto query = db.query("PRAGMA user_version");
        return query->step() ? static_cast<int>(query->integer(0)) : 0;
    };
    if (readVersion() == VERSION) {
        return;
    }
    // Read again inside the write lock: another process may have created the tables meanwhile.
    db.transaction([&] {
        int version = readVersion();
        if (version > VERSION) {
            throw StoreError("the database has schema version " + std::to_string(version) +
                             ", this server knows " + std::to_string(VERSION));
        }
        if (version < 1) {
            db.execute(TABLES);
        }
        if (version < 2) {
            db.execute(CATALOGUE_VERSION);
        }
        if (version < 3) {
            db.execute(STUDY_RECORD);
        }
        if (version < 4) {
            db.execute(REVIEW_LOG);
        }
        db.execute("PRAGMA user_version = " + std::to_string(VERSION));
    });
}

}  // namespace server::store::sqlite
