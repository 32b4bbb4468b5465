#include "store/sqlite/SqliteStore.h"

#include "store/StoreError.h"
#include "store/sqlite/Schema.h"

namespace server::store::sqlite {

namespace {

struct ActiveTransaction {
    const SqliteStore* store = nullptr;
    Database* db = nullptr;
};
thread_local ActiveTransaction active;

constexpr const char* USER_COLUMNS =
    "SELECT id, name, password_hash, sex, school_id, grade_id, photo, disabled, created FROM user ";

UserRecord readUser(const Statement& row) {
    UserRecord user;
    user.id = row.integer(0);
    user.name = row.text(1);
    user.passwordHash = row.text(2);
    user.sex = static_cast<int>(row.integer(3));
    user.schoolId = row.integer(4);
    user.gradeId = row.integer(5);
    user.photo = row.text(6);
    user.disabled = row.integer(7) != 0;
    user.created = row.integer(8);
    return user;
}

// ?1 is the asking pupil (NULL for a guest, which matches no study row).
constexpr const char* COURSE_COLUMNS = R"SQL(
SELECT c.id, c.name, c.picture, c.version, c.grade, c.grade_name, c.subject, c.subject_name, c.teacher,
       c.semester, c.plan_time, c.star, c.position, c.total_time, c.topic_count,
       COALESCE((SELECT SUM(s.seconds) FROM study s JOIN topic t ON t.id = s.topic_id
                 WHERE t.course_id = c.id AND s.user_id = ?1), 0),
       COALESCE((SELECT SUM(s.visits) FROM study s JOIN topic t ON t.id = s.topic_id
                 WHERE t.course_id = c.id AND s.user_id = ?1), 0)
FROM course c )SQL";

// A page of the catalogue: the pupil's figures aggregated once, not once per course.
constexpr const char* COURSE_PAGE = R"SQL(
WITH studied AS (SELECT t.course_id, SUM(s.seconds) AS seconds, SUM(s.visits) AS visits
                 FROM study s JOIN topic t ON t.id = s.topic_id WHERE s.user_id = ?1 GROUP BY t.course_id)
SELECT c.id, c.name, c.picture, c.version, c.grade, c.grade_name, c.subject, c.subject_name, c.teacher,
       c.semester, c.plan_time, c.star, c.position, c.total_time, c.topic_count,
       COALESCE(studied.seconds, 0), COALESCE(studied.visits, 0)
FROM course c LEFT JOIN studied ON studied.course_id = c.id
ORDER BY c.position, c.id LIMIT ?2 OFFSET ?3)SQL";

CourseRecord readCourse(const Statement& row) {
    CourseRecord course;
    course.id = row.integer(0);
    course.name = row.text(1);
    course.picture = row.text(2);
    course.version = row.text(3);
    course.grade = static_cast<int>(row.integer(4));
    course.gradeName = row.text(5);
    course.subject = static_cast<int>(row.integer(6));
    course.subjectName = row.text(7);
    course.teacher = row.text(8);
    course.semester = static_cast<int>(row.integer(9));
    course.planTime = row.integer(10);
    course.star = static_cast<int>(row.integer(11));
    course.position = static_cast<int>(row.integer(12));
    course.totalTime = row.real(13);
    course.topicCount = static_cast<int>(row.integer(14));
    course.studiedTime = row.integer(15);
    course.watchCount = static_cast<int>(row.integer(16));
    return course;
}

constexpr const char* TOPIC_COLUMNS = R"SQL(
SELECT t.id, t.course_id, t.name, t.position, t.total_time,
       COALESCE((SELECT s.seconds FROM study s WHERE s.topic_id = t.id AND s.user_id = ?1), 0)
FROM topic t )SQL";

TopicRecord readTopic(const Statement& row) {
    TopicRecord topic;
    topic.id = row.integer(0);
    topic.courseId = row.integer(1);
    topic.name = row.text(2);
    topic.position = static_cast<int>(row.integer(3));
    topic.totalTime = row.real(4);
    topic.studiedTime = row.integer(5);
    return topic;
}

constexpr const char* EXERCISE_COLUMNS =
    "SELECT id, course_id, topic_id, role, type_text, level_text, content, result, analysis, image_count, "
    "position FROM exercise ";

ExerciseRecord readExercise(const Statement& row) {
    ExerciseRecord exercise;
    exercise.id = row.integer(0);
    exercise.courseId = row.integer(1);
    exercise.topicId = row.integer(2);
    exercise.role = row.integer(3) == 2 ? ExerciseRole::Example : ExerciseRole::Challenge;
    exercise.typeText = row.text(4);
    exercise.levelText = row.text(5);
    exercise.content = row.text(6);
    exercise.result = row.text(7);
    exercise.analysis = row.text(8);
    exercise.imageCount = static_cast<int>(row.integer(9));
    exercise.position = static_cast<int>(row.integer(10));
    return exercise;
}

constexpr const char* NOTEBOOK_COLUMNS = R"SQL(
SELECT n.id, n.user_id, n.exercise_id, n.created, n.stage, n.due_day, n.practice_count, n.last_practice,
       n.last_practice_day, e.course_id, c.name, e.topic_id, t.name, e.content
FROM notebook n
JOIN exercise e ON e.id = n.exercise_id
JOIN course c ON c.id = e.course_id
JOIN topic t ON t.id = e.topic_id )SQL";

NotebookRecord readNotebook(const Statement& row) {
    NotebookRecord entry;
    entry.id = row.integer(0);
    entry.userId = row.integer(1);
    entry.exerciseId = row.integer(2);
    entry.created = row.integer(3);
    entry.stage = static_cast<int>(row.integer(4));
    entry.dueDay = row.integer(5);
    entry.practiceCount = static_cast<int>(row.integer(6));
    entry.lastPractice = row.optionalInteger(7);
    entry.lastPracticeDay = row.optionalInteger(8);
    entry.courseId = row.integer(9);
    entry.courseName = row.text(10);
    entry.topicId = row.integer(11);
    entry.topicName = row.text(12);
    entry.questionContent = row.text(13);
    return entry;
}

template <typename Record, typename Reader>
std::vector<Record> readAll(Statement& statement, Reader reader) {
    std::vector<Record> records;
    while (statement.step()) {
        records.push_back(reader(statement));
    }
    return records;
}

}  // namespace

class SqliteStore::Connection {
public:
    explicit Connection(Database& db) : db_(&db) {}
    explicit Connection(ConnectionPool::Lease lease) : lease_(std::move(lease)), db_(&**lease_) {}
    Database* operator->() const { return db_; }
    Database& operator*() const { return *db_; }

private:
    std::optional<ConnectionPool::Lease> lease_;
    Database* db_;
};

SqliteStore::SqliteStore(const std::filesystem::path& file) : pool_(file) {
    auto lease = pool_.acquire();
    Schema::apply(*lease);
}

SqliteStore::Connection SqliteStore::connect() {
    if (active.store == this) {
        return Connection(*active.db);
    }
    return Connection(pool_.acquire());
}

void SqliteStore::checkpoint() {
    Connection db = connect();
    db->execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

void SqliteStore::inTransaction(const std::function<void()>& work) {
    if (active.store == this) {
        work();
        return;
    }
    auto lease = pool_.acquire();
    // IMMEDIATE takes the write lock at once, so a read-then-write inside cannot be overtaken.
    lease->execute("BEGIN IMMEDIATE");
    // A transaction of another store on this thread resumes afterwards.
    ActiveTransaction outer = active;
    active = {this, &*lease};
    auto rollback = [&lease] {
        try {
            lease->execute("ROLLBACK");
        } catch (const StoreError&) {
            // Only when no transaction is left: SQLite ends it itself after I/O and memory errors.
        }
    };
    try {
        work();
    } catch (...) {
        active = outer;
        rollback();
        throw;
    }
    active = outer;
    try {
        lease->execute("COMMIT");
    } catch (...) {
        rollback();
        throw;
    }
}

// Settings.

std::optional<std::string> SqliteStore::setting(std::string_view key) {
    Connection db = connect();
    auto q = db->query("SELECT value FROM setting WHERE key = ?1");
    q->bind(1, key);
    if (!q->step()) {
        return std::nullopt;
    }
    return q->text(0);
}

void SqliteStore::putSetting(std::string_view key, std::string_view value) {
    Connection db = connect();
    auto q = db->query(
        "INSERT INTO setting(key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value");
    q->bind(1, key).bind(2, value).run();
}

// Accounts.

std::optional<UserRecord> SqliteStore::userByName(std::string_view name) {
    Connection db = connect();
    auto q = db->query(std::string(USER_COLUMNS) + "WHERE name = ?1");
    q->bind(1, name);
    if (!q->step()) {
        return std::nullopt;
    }
    return readUser(*q);
}

std::optional<UserRecord> SqliteStore::userById(std::int64_t id) {
    Connection db = connect();
    auto q = db->query(std::string(USER_COLUMNS) + "WHERE id = ?1");
    q->bind(1, id);
    if (!q->step()) {
        return std::nullopt;
    }
    return readUser(*q);
}

std::optional<std::int64_t> SqliteStore::addUser(const UserRecord& user) {
    Connection db = connect();
    auto q = db->query(
        "INSERT INTO user(name, password_hash, sex, school_id, grade_id, photo, disabled, created) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(name) DO NOTHING");
    q->bind(1, user.name)
        .bind(2, user.passwordHash)
        .bind(3, user.sex)
        .bind(4, user.schoolId)
        .bind(5, user.gradeId)
        .bind(6, user.photo)
        .bind(7, user.disabled ? 1 : 0)
        .bind(8, user.created)
        .run();
    if (db->changes() == 0) {
        return std::nullopt;
    }
    return db->lastInsertId();
}

void SqliteStore::setPasswordHash(std::int64_t userId, std::string_view hash) {
    Connection db = connect();
    auto q = db->query("UPDATE user SET password_hash = ?2 WHERE id = ?1");
    q->bind(1, userId).bind(2, hash).run();
}

void SqliteStore::addToken(const TokenRecord& token) {
    Connection db = connect();
    auto q = db->query("INSERT INTO token(hash, user_id, expires) VALUES (?1, ?2, ?3)");
    q->bind(1, token.hash).bind(2, token.userId).bind(3, token.expires).run();
}

std::optional<TokenRecord> SqliteStore::token(std::string_view hash) {
    Connection db = connect();
    auto q = db->query("SELECT hash, user_id, expires FROM token WHERE hash = ?1");
    q->bind(1, hash);
    if (!q->step()) {
        return std::nullopt;
    }
    return TokenRecord{q->text(0), q->integer(1), q->integer(2)};
}

void SqliteStore::removeToken(std::string_view hash) {
    Connection db = connect();
    auto q = db->query("DELETE FROM token WHERE hash = ?1");
    q->bind(1, hash).run();
}

void SqliteStore::removeExpiredTokens(std::int64_t now) {
    Connection db = connect();
    auto q = db->query("DELETE FROM token WHERE expires <= ?1");
    q->bind(1, now).run();
}

std::optional<LoginFailureRecord> SqliteStore::loginFailure(std::string_view name) {
    Connection db = connect();
    auto q = db->query("SELECT name, count, last, blocked_until FROM login_failure WHERE name = ?1");
    q->bind(1, name);
    if (!q->step()) {
        return std::nullopt;
    }
    return LoginFailureRecord{q->text(0), static_cast<int>(q->integer(1)), q->integer(2), q->integer(3)};
}

void SqliteStore::putLoginFailure(const LoginFailureRecord& failure) {
    Connection db = connect();
    auto q = db->query(
        "INSERT INTO login_failure(name, count, last, blocked_until) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT(name) DO UPDATE SET count = excluded.count, last = excluded.last, "
        "blocked_until = excluded.blocked_until");
    q->bind(1, failure.name).bind(2, failure.count).bind(3, failure.last).bind(4, failure.blockedUntil).run();
}

void SqliteStore::clearLoginFailure(std::string_view name) {
    Connection db = connect();
    auto q = db->query("DELETE FROM login_failure WHERE name = ?1");
    q->bind(1, name).run();
}

void SqliteStore::removeLoginFailuresBefore(std::int64_t time) {
    Connection db = connect();
    auto q = db->query("DELETE FROM login_failure WHERE last < ?1 AND blocked_until < ?1");
    q->bind(1, time).run();
}

// Catalogue.

std::vector<CourseRecord> SqliteStore::courses(std::optional<std::int64_t> userId, int offset, int limit) {
    Connection db = connect();
    auto q = db->query(COURSE_PAGE);
    q->bind(1, userId).bind(2, limit).bind(3, offset);
    return readAll<CourseRecord>(*q, readCourse);
}

int SqliteStore::courseCount() {
    Connection db = connect();
    auto q = db->query("SELECT COUNT(*) FROM course");
    return q->step() ? static_cast<int>(q->integer(0)) : 0;
}

std::optional<CourseRecord> SqliteStore::course(std::int64_t courseId, std::optional<std::int64_t> userId) {
    Connection db = connect();
    auto q = db->query(std::string(COURSE_COLUMNS) + "WHERE c.id = ?2");
    q->bind(1, userId).bind(2, courseId);
    if (!q->step()) {
        return std::nullopt;
    }
    return readCourse(*q);
}

std::vector<TopicRecord> SqliteStore::topics(std::int64_t courseId, std::optional<std::int64_t> userId) {
    Connection db = connect();
    auto q = db->query(std::string(TOPIC_COLUMNS) + "WHERE t.course_id = ?2 ORDER BY t.position, t.id");
    q->bind(1, userId).bind(2, courseId);
    return readAll<TopicRecord>(*q, readTopic);
}

std::optional<TopicRecord> SqliteStore::topic(std::int64_t courseId, std::int64_t topicId) {
    Connection db = connect();
    auto q = db->query(std::string(TOPIC_COLUMNS) + "WHERE t.course_id = ?2 AND t.id = ?3");
    q->bind(1, std::optional<std::int64_t>{}).bind(2, courseId).bind(3, topicId);
    if (!q->step()) {
        return std::nullopt;
    }
    return readTopic(*q);
}

std::vector<VideoRecord> SqliteStore::videos(std::int64_t topicId) {
    Connection db = connect();
    auto q = db->query(
        "SELECT id, topic_id, name, duration, low, medium, high, position FROM video WHERE topic_id = ?1 "
        "ORDER BY position, id");
    q->bind(1, topicId);
    return readAll<VideoRecord>(*q, [](const Statement& row) {
        return VideoRecord{row.integer(0), row.integer(1), row.text(2), row.real(3),
                           row.text(4),    row.text(5),    row.text(6), static_cast<int>(row.integer(7))};
    });
}

std::vector<ExampleRecord> SqliteStore::examples(std::int64_t topicId) {
    Connection db = connect();
    auto q = db->query(
        "SELECT x.id, x.video_id, x.exercise_id, x.time_ms, x.before_video, x.position FROM example x "
        "JOIN video v ON v.id = x.video_id WHERE v.topic_id = ?1 ORDER BY v.position, v.id, x.position, "
        "x.id");
    q->bind(1, topicId);
    return readAll<ExampleRecord>(*q, [](const Statement& row) {
        return ExampleRecord{row.integer(0), row.integer(1),      row.integer(2),
                             row.integer(3), row.integer(4) != 0, static_cast<int>(row.integer(5))};
    });
}

std::vector<ExerciseOption> SqliteStore::options(Database& db, std::int64_t exerciseId) {
    auto q =
        db.query("SELECT content, is_answer FROM exercise_option WHERE exercise_id = ?1 ORDER BY position");
    q->bind(1, exerciseId);
    return readAll<ExerciseOption>(*q, [](const Statement& row) {
        return ExerciseOption{row.text(0), row.integer(1) != 0};
    });
}

std::optional<ExerciseRecord> SqliteStore::exercise(std::int64_t exerciseId) {
    Connection db = connect();
    std::optional<ExerciseRecord> exercise;
    {
        auto q = db->query(std::string(EXERCISE_COLUMNS) + "WHERE id = ?1");
        q->bind(1, exerciseId);
        if (!q->step()) {
            return std::nullopt;
        }
        exercise = readExercise(*q);
    }
    exercise->options = options(*db, exercise->id);
    return exercise;
}

std::vector<ExerciseRecord> SqliteStore::exercises(const std::vector<std::int64_t>& exerciseIds) {
    std::vector<ExerciseRecord> found;
    for (std::int64_t id : exerciseIds) {
        if (auto exercise = this->exercise(id)) {
            found.push_back(std::move(*exercise));
        }
    }
    return found;
}

std::vector<ExerciseRecord> SqliteStore::challenge(std::int64_t topicId, int limit) {
    Connection db = connect();
    std::vector<ExerciseRecord> found;
    {
        auto q = db->query(std::string(EXERCISE_COLUMNS) +
                           "WHERE topic_id = ?1 AND role = 1 ORDER BY position, id LIMIT ?2");
        q->bind(1, topicId).bind(2, limit);
        found = readAll<ExerciseRecord>(*q, readExercise);
    }
    for (ExerciseRecord& exercise : found) {
        exercise.options = options(*db, exercise.id);
    }
    return found;
}

std::int64_t SqliteStore::addCourse(const CourseRecord& course) {
    Connection db = connect();
    auto q = db->query(
        "INSERT INTO course(name, picture, version, grade, grade_name, subject, subject_name, teacher, "
        "semester, "
        "plan_time, star, position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    q->bind(1, course.name)
        .bind(2, course.picture)
        .bind(3, course.version)
        .bind(4, course.grade)
        .bind(5, course.gradeName)
        .bind(6, course.subject)
        .bind(7, course.subjectName)
        .bind(8, course.teacher)
        .bind(9, course.semester)
        .bind(10, course.planTime)
        .bind(11, course.star)
        .bind(12, course.position)
        .run();
    return db->lastInsertId();
}

std::int64_t SqliteStore::addTopic(const TopicRecord& topic) {
    std::int64_t id = 0;
    inTransaction([&] {
        Connection db = connect();
        {
            auto q = db->query("INSERT INTO topic(course_id, name, position) VALUES (?1, ?2, ?3)");
            q->bind(1, topic.courseId).bind(2, topic.name).bind(3, topic.position).run();
            id = db->lastInsertId();
        }
        auto q = db->query("UPDATE course SET topic_count = topic_count + 1 WHERE id = ?1");
        q->bind(1, topic.courseId).run();
    });
    return id;
}

std::int64_t SqliteStore::addVideo(const VideoRecord& video) {
    std::int64_t id = 0;
    inTransaction([&] {
        Connection db = connect();
        {
            auto q = db->query(
                "INSERT INTO video(topic_id, name, duration, low, medium, high, position) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
            q->bind(1, video.topicId)
                .bind(2, video.name)
                .bind(3, video.duration)
                .bind(4, video.low)
                .bind(5, video.medium)
                .bind(6, video.high)
                .bind(7, video.position)
                .run();
            id = db->lastInsertId();
        }
        {
            auto q = db->query("UPDATE topic SET total_time = total_time + ?2 WHERE id = ?1");
            q->bind(1, video.topicId).bind(2, video.duration).run();
        }
        auto q = db->query(
            "UPDATE course SET total_time = total_time + ?2 WHERE id = (SELECT course_id FROM topic WHERE id "
            "= ?1)");
        q->bind(1, video.topicId).bind(2, video.duration).run();
    });
    return id;
}

std::int64_t SqliteStore::addExercise(const ExerciseRecord& exercise) {
    std::int64_t id = 0;
    inTransaction([&] {
        Connection db = connect();
        {
            auto q = db->query(
                "INSERT INTO exercise(course_id, topic_id, role, type_text, level_text, content, result, "
                "analysis, "
                "image_count, position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
            q->bind(1, exercise.courseId)
                .bind(2, exercise.topicId)
                .bind(3, static_cast<int>(exercise.role))
                .bind(4, exercise.typeText)
                .bind(5, exercise.levelText)
                .bind(6, exercise.content)
                .bind(7, exercise.result)
                .bind(8, exercise.analysis)
                .bind(9, exercise.imageCount)
                .bind(10, exercise.position)
                .run();
            id = db->lastInsertId();
        }
        for (std::size_t i = 0; i < exercise.options.size(); ++i) {
            auto q = db->query(
                "INSERT INTO exercise_option(exercise_id, position, content, is_answer) VALUES (?1, ?2, ?3, "
                "?4)");
            q->bind(1, id)
                .bind(2, static_cast<int>(i))
                .bind(3, exercise.options[i].content)
                .bind(4, exercise.options[i].isAnswer ? 1 : 0)
                .run();
        }
    });
    return id;
}

std::int64_t SqliteStore::addExample(const ExampleRecord& example) {
    Connection db = connect();
    auto q = db->query(
        "INSERT INTO example(video_id, exercise_id, time_ms, before_video, position) VALUES (?1, ?2, ?3, ?4, "
        "?5)");
    q->bind(1, example.videoId)
        .bind(2, example.exerciseId)
        .bind(3, example.timeMs)
        .bind(4, example.beforeVideo ? 1 : 0)
        .bind(5, example.position)
        .run();
    return db->lastInsertId();
}

void SqliteStore::setCoursePicture(std::int64_t courseId, std::string_view picture) {
    Connection db = connect();
    auto q = db->query("UPDATE course SET picture = ?2 WHERE id = ?1");
    q->bind(1, courseId).bind(2, picture).run();
}

void SqliteStore::setVideoFiles(std::int64_t videoId, std::string_view low, std::string_view medium,
                                std::string_view high) {
    Connection db = connect();
    auto q = db->query("UPDATE video SET low = ?2, medium = ?3, high = ?4 WHERE id = ?1");
    q->bind(1, videoId).bind(2, low).bind(3, medium).bind(4, high).run();
}

void SqliteStore::setExercisePictures(std::int64_t exerciseId, std::string_view content,
                                      std::string_view result, std::string_view analysis) {
    Connection db = connect();
    auto q = db->query("UPDATE exercise SET content = ?2, result = ?3, analysis = ?4 WHERE id = ?1");
    q->bind(1, exerciseId).bind(2, content).bind(3, result).bind(4, analysis).run();
}

void SqliteStore::putStudy(std::int64_t userId, std::int64_t topicId, std::int64_t seconds, int visits) {
    Connection db = connect();
    auto q = db->query(
        "INSERT INTO study(user_id, topic_id, seconds, visits) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT(user_id, topic_id) DO UPDATE SET seconds = excluded.seconds, visits = excluded.visits");
    q->bind(1, userId).bind(2, topicId).bind(3, seconds).bind(4, visits).run();
}

// Notebook.

std::optional<NotebookRecord> SqliteStore::notebookEntry(std::int64_t userId, std::int64_t entryId) {
    Connection db = connect();
    auto q = db->query(std::string(NOTEBOOK_COLUMNS) + "WHERE n.user_id = ?1 AND n.id = ?2");
    q->bind(1, userId).bind(2, entryId);
    if (!q->step()) {
        return std::nullopt;
    }
    return readNotebook(*q);
}

std::optional<NotebookRecord> SqliteStore::notebookEntryFor(std::int64_t userId, std::int64_t exerciseId) {
    Connection db = connect();
    auto q = db->query(std::string(NOTEBOOK_COLUMNS) + "WHERE n.user_id = ?1 AND n.exercise_id = ?2");
    q->bind(1, userId).bind(2, exerciseId);
    if (!q->step()) {
        return std::nullopt;
    }
    return readNotebook(*q);
}

std::int64_t SqliteStore::addNotebookEntry(const NotebookRecord& entry) {
    Connection db = connect();
    auto q = db->query(
        "INSERT INTO notebook(user_id, exercise_id, created, stage, due_day, practice_count, last_practice, "
        "last_practice_day) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    q->bind(1, entry.userId)
        .bind(2, entry.exerciseId)
        .bind(3, entry.created)
        .bind(4, entry.stage)
        .bind(5, entry.dueDay)
        .bind(6, entry.practiceCount)
        .bind(7, entry.lastPractice)
        .bind(8, entry.lastPracticeDay)
        .run();
    return db->lastInsertId();
}

void SqliteStore::restartNotebookEntry(std::int64_t entryId, int stage, std::int64_t dueDay) {
    Connection db = connect();
    auto q = db->query("UPDATE notebook SET stage = ?2, due_day = ?3 WHERE id = ?1");
    q->bind(1, entryId).bind(2, stage).bind(3, dueDay).run();
}

bool SqliteStore::recordPractice(std::int64_t userId, std::int64_t entryId, std::int64_t time,
                                 std::int64_t day, int stage, std::int64_t dueDay) {
    Connection db = connect();
    // The condition on the day makes two requests of the same day count once, whoever comes first.
    auto q = db->query(
        "UPDATE notebook SET stage = ?4, due_day = ?5, practice_count = practice_count + 1, "
        "last_practice = ?3, last_practice_day = ?6 "
        "WHERE id = ?2 AND user_id = ?1 AND (last_practice_day IS NULL OR last_practice_day <> ?6)");
    q->bind(1, userId).bind(2, entryId).bind(3, time).bind(4, stage).bind(5, dueDay).bind(6, day).run();
    return db->changes() > 0;
}

std::vector<NotebookRecord> SqliteStore::notebook(std::int64_t userId, std::optional<std::int64_t> courseId,
                                                  int offset, int limit) {
    Connection db = connect();
    auto q = db->query(std::string(NOTEBOOK_COLUMNS) +
                       "WHERE n.user_id = ?1 AND (?2 IS NULL OR e.course_id = ?2) "
                       "ORDER BY n.created DESC, n.id DESC LIMIT ?3 OFFSET ?4");
    q->bind(1, userId).bind(2, courseId).bind(3, limit).bind(4, offset);
    return readAll<NotebookRecord>(*q, readNotebook);
}

int SqliteStore::notebookCount(std::int64_t userId, std::optional<std::int64_t> courseId) {
    Connection db = connect();
    auto q = db->query(
        "SELECT COUNT(*) FROM notebook n JOIN exercise e ON e.id = n.exercise_id "
        "WHERE n.user_id = ?1 AND (?2 IS NULL OR e.course_id = ?2)");
    q->bind(1, userId).bind(2, courseId);
    return q->step() ? static_cast<int>(q->integer(0)) : 0;
}

std::vector<NotebookRecord> SqliteStore::dueNotebook(std::int64_t userId, std::int64_t day, int offset,
                                                     int limit) {
    Connection db = connect();
    auto q =
        db->query(std::string(NOTEBOOK_COLUMNS) +
                  "WHERE n.user_id = ?1 AND n.due_day <= ?2 ORDER BY n.due_day, n.id LIMIT ?3 OFFSET ?4");
    q->bind(1, userId).bind(2, day).bind(3, limit).bind(4, offset);
    return readAll<NotebookRecord>(*q, readNotebook);
}

int SqliteStore::dueCount(std::int64_t userId, std::int64_t day) {
    Connection db = connect();
    auto q = db->query("SELECT COUNT(*) FROM notebook WHERE user_id = ?1 AND due_day <= ?2");
    q->bind(1, userId).bind(2, day);
    return q->step() ? static_cast<int>(q->integer(0)) : 0;
}

std::vector<NotebookCourse> SqliteStore::notebookCourses(std::int64_t userId) {
    Connection db = connect();
    auto q = db->query(
        "SELECT c.id, c.name, COUNT(*) FROM notebook n JOIN exercise e ON e.id = n.exercise_id "
        "JOIN course c ON c.id = e.course_id WHERE n.user_id = ?1 GROUP BY c.id, c.name "
        "ORDER BY MAX(n.created) DESC, c.id");
    q->bind(1, userId);
    return readAll<NotebookCourse>(*q, [](const Statement& row) {
        return NotebookCourse{row.integer(0), row.text(1), static_cast<int>(row.integer(2))};
    });
}

}  // namespace server::store::sqlite
