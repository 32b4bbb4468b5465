#include "store/sqlite/SqliteStore.h"

#include "store/RecordReaders.h"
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

constexpr const char* TOPIC_COLUMNS = R"SQL(
SELECT t.id, t.course_id, t.name, t.position, t.total_time,
       COALESCE((SELECT s.seconds FROM study s WHERE s.topic_id = t.id AND s.user_id = ?1), 0)
FROM topic t )SQL";

constexpr const char* EXERCISE_COLUMNS =
    "SELECT id, course_id, topic_id, role, type_text, level_text, content, result, analysis, image_count, "
    "position FROM exercise ";

constexpr const char* NOTEBOOK_COLUMNS = R"SQL(
SELECT n.id, n.user_id, n.exercise_id, n.created, n.stage, n.due_day, n.practice_count, n.last_practice,
       n.last_practice_day, e.course_id, c.name, e.topic_id, t.name, e.content
FROM notebook n
JOIN exercise e ON e.id = n.exercise_id
JOIN course c ON c.id = e.course_id
JOIN topic t ON t.id = e.topic_id )SQL";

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
    lease->transaction([&] {
        // A transaction of another store on this thread resumes afterwards.
        struct Resume {
            ActiveTransaction outer = active;
            ~Resume() { active = outer; }
        } resume;
        active = {this, &*lease};
        work();
    });
}

template <typename... Values>
int SqliteStore::change(const std::string& sql, const Values&... values) {
    Connection db = connect();
    db->query(sql)->bindAll(values...).run();
    return db->changes();
}

template <typename... Values>
std::optional<std::int64_t> SqliteStore::insert(const std::string& sql, const Values&... values) {
    Connection db = connect();
    db->query(sql)->bindAll(values...).run();
    if (db->changes() == 0) {
        return std::nullopt;
    }
    return db->lastInsertId();
}

template <typename Read, typename... Values>
std::optional<std::invoke_result_t<Read, const Statement&>> SqliteStore::first(const std::string& sql,
                                                                               Read read,
                                                                               const Values&... values) {
    Connection db = connect();
    auto q = db->query(sql);
    if (!q->bindAll(values...).step()) {
        return std::nullopt;
    }
    return read(*q);
}

template <typename Read, typename... Values>
std::vector<std::invoke_result_t<Read, const Statement&>> SqliteStore::all(const std::string& sql, Read read,
                                                                           const Values&... values) {
    Connection db = connect();
    auto q = db->query(sql);
    q->bindAll(values...);
    std::vector<std::invoke_result_t<Read, const Statement&>> records;
    while (q->step()) {
        records.push_back(read(*q));
    }
    return records;
}

// Settings.

std::optional<std::string> SqliteStore::setting(std::string_view key) {
    return first(
        "SELECT value FROM setting WHERE key = ?1", [](const Statement& row) { return row.text(0); }, key);
}

void SqliteStore::putSetting(std::string_view key, std::string_view value) {
    change(
        "INSERT INTO setting(key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value",
        key, value);
}

// Accounts.

std::optional<UserRecord> SqliteStore::userByName(std::string_view name) {
    return first(std::string(USER_COLUMNS) + "WHERE name = ?1", readUser<Statement>, name);
}

std::optional<UserRecord> SqliteStore::userById(std::int64_t id) {
    return first(std::string(USER_COLUMNS) + "WHERE id = ?1", readUser<Statement>, id);
}

std::optional<std::int64_t> SqliteStore::addUser(const UserRecord& user) {
    return insert(
        "INSERT INTO user(name, password_hash, sex, school_id, grade_id, photo, disabled, created) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(name) DO NOTHING",
        user.name, user.passwordHash, user.sex, user.schoolId, user.gradeId, user.photo,
        user.disabled ? 1 : 0, user.created);
}

void SqliteStore::setPasswordHash(std::int64_t userId, std::string_view hash) {
    change("UPDATE user SET password_hash = ?2 WHERE id = ?1", userId, hash);
}

void SqliteStore::addToken(const TokenRecord& token) {
    change("INSERT INTO token(hash, user_id, expires) VALUES (?1, ?2, ?3)", token.hash, token.userId,
           token.expires);
}

std::optional<TokenRecord> SqliteStore::token(std::string_view hash) {
    return first(
        "SELECT hash, user_id, expires FROM token WHERE hash = ?1",
        [](const Statement& row) {
            return TokenRecord{row.text(0), row.integer(1), row.integer(2)};
        },
        hash);
}

void SqliteStore::removeToken(std::string_view hash) {
    change("DELETE FROM token WHERE hash = ?1", hash);
}

void SqliteStore::removeExpiredTokens(std::int64_t now) {
    change("DELETE FROM token WHERE expires <= ?1", now);
}

std::optional<LoginFailureRecord> SqliteStore::loginFailure(std::string_view name) {
    return first(
        "SELECT name, count, last, blocked_until FROM login_failure WHERE name = ?1",
        [](const Statement& row) {
            return LoginFailureRecord{row.text(0), static_cast<int>(row.integer(1)), row.integer(2),
                                      row.integer(3)};
        },
        name);
}

void SqliteStore::putLoginFailure(const LoginFailureRecord& failure) {
    change(
        "INSERT INTO login_failure(name, count, last, blocked_until) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT(name) DO UPDATE SET count = excluded.count, last = excluded.last, "
        "blocked_until = excluded.blocked_until",
        failure.name, failure.count, failure.last, failure.blockedUntil);
}

void SqliteStore::clearLoginFailure(std::string_view name) {
    change("DELETE FROM login_failure WHERE name = ?1", name);
}

void SqliteStore::removeLoginFailuresBefore(std::int64_t time) {
    change("DELETE FROM login_failure WHERE last < ?1 AND blocked_until < ?1", time);
}

// Catalogue.

std::vector<CourseRecord> SqliteStore::courses(std::optional<std::int64_t> userId, int offset, int limit) {
    return all(COURSE_PAGE, readCourse<Statement>, userId, limit, offset);
}

int SqliteStore::courseCount() {
    return first("SELECT COUNT(*) FROM course", readCount<Statement>).value_or(0);
}

std::optional<CourseRecord> SqliteStore::course(std::int64_t courseId, std::optional<std::int64_t> userId) {
    return first(std::string(COURSE_COLUMNS) + "WHERE c.id = ?2", readCourse<Statement>, userId, courseId);
}

std::vector<TopicRecord> SqliteStore::topics(std::int64_t courseId, std::optional<std::int64_t> userId) {
    return all(std::string(TOPIC_COLUMNS) + "WHERE t.course_id = ?2 ORDER BY t.position, t.id",
               readTopic<Statement>, userId, courseId);
}

std::optional<TopicRecord> SqliteStore::topic(std::int64_t courseId, std::int64_t topicId) {
    return first(std::string(TOPIC_COLUMNS) + "WHERE t.course_id = ?2 AND t.id = ?3", readTopic<Statement>,
                 std::optional<std::int64_t>{}, courseId, topicId);
}

std::vector<VideoRecord> SqliteStore::videos(std::int64_t topicId) {
    return all(
        "SELECT id, topic_id, name, duration, low, medium, high, position FROM video WHERE topic_id = ?1 "
        "ORDER BY position, id",
        [](const Statement& row) {
            return VideoRecord{row.integer(0), row.integer(1), row.text(2), row.real(3),
                               row.text(4),    row.text(5),    row.text(6), static_cast<int>(row.integer(7))};
        },
        topicId);
}

std::vector<ExampleRecord> SqliteStore::examples(std::int64_t topicId) {
    return all(
        "SELECT x.id, x.video_id, x.exercise_id, x.time_ms, x.before_video, x.position FROM example x "
        "JOIN video v ON v.id = x.video_id WHERE v.topic_id = ?1 ORDER BY v.position, v.id, x.position, "
        "x.id",
        [](const Statement& row) {
            return ExampleRecord{row.integer(0), row.integer(1),      row.integer(2),
                                 row.integer(3), row.integer(4) != 0, static_cast<int>(row.integer(5))};
        },
        topicId);
}

std::vector<ExerciseOption> SqliteStore::options(std::int64_t exerciseId) {
    return all(
        "SELECT content, is_answer FROM exercise_option WHERE exercise_id = ?1 ORDER BY position",
        [](const Statement& row) {
            return ExerciseOption{row.text(0), row.integer(1) != 0};
        },
        exerciseId);
}

std::optional<ExerciseRecord> SqliteStore::exercise(std::int64_t exerciseId) {
    auto exercise =
        first(std::string(EXERCISE_COLUMNS) + "WHERE id = ?1", readExercise<Statement>, exerciseId);
    if (exercise) {
        exercise->options = options(exercise->id);
    }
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
    auto found =
        all(std::string(EXERCISE_COLUMNS) + "WHERE topic_id = ?1 AND role = 1 ORDER BY position, id LIMIT ?2",
            readExercise<Statement>, topicId, limit);
    for (ExerciseRecord& exercise : found) {
        exercise.options = options(exercise.id);
    }
    return found;
}

std::int64_t SqliteStore::addCourse(const CourseRecord& course) {
    return insert(
               "INSERT INTO course(name, picture, version, grade, grade_name, subject, subject_name, "
               "teacher, "
               "semester, plan_time, star, position) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
               course.name, course.picture, course.version, course.grade, course.gradeName, course.subject,
               course.subjectName, course.teacher, course.semester, course.planTime, course.star,
               course.position)
        .value();
}

std::int64_t SqliteStore::addTopic(const TopicRecord& topic) {
    std::int64_t id = 0;
    inTransaction([&] {
        id = insert("INSERT INTO topic(course_id, name, position) VALUES (?1, ?2, ?3)", topic.courseId,
                    topic.name, topic.position)
                 .value();
        change("UPDATE course SET topic_count = topic_count + 1 WHERE id = ?1", topic.courseId);
    });
    return id;
}

std::int64_t SqliteStore::addVideo(const VideoRecord& video) {
    std::int64_t id = 0;
    inTransaction([&] {
        id = insert(
                 "INSERT INTO video(topic_id, name, duration, low, medium, high, position) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                 video.topicId, video.name, video.duration, video.low, video.medium, video.high,
                 video.position)
                 .value();
        change("UPDATE topic SET total_time = total_time + ?2 WHERE id = ?1", video.topicId, video.duration);
        change(
            "UPDATE course SET total_time = total_time + ?2 WHERE id = (SELECT course_id FROM topic WHERE id "
            "= ?1)",
            video.topicId, video.duration);
    });
    return id;
}

std::int64_t SqliteStore::addExercise(const ExerciseRecord& exercise) {
    std::int64_t id = 0;
    inTransaction([&] {
        id = insert(
                 "INSERT INTO exercise(course_id, topic_id, role, type_text, level_text, content, result, "
                 "analysis, image_count, position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                 exercise.courseId, exercise.topicId, static_cast<int>(exercise.role), exercise.typeText,
                 exercise.levelText, exercise.content, exercise.result, exercise.analysis,
                 exercise.imageCount, exercise.position)
                 .value();
        for (std::size_t i = 0; i < exercise.options.size(); ++i) {
            change(
                "INSERT INTO exercise_option(exercise_id, position, content, is_answer) VALUES (?1, ?2, ?3, "
                "?4)",
                id, static_cast<int>(i), exercise.options[i].content, exercise.options[i].isAnswer ? 1 : 0);
        }
    });
    return id;
}

std::int64_t SqliteStore::addExample(const ExampleRecord& example) {
    return insert(
               "INSERT INTO example(video_id, exercise_id, time_ms, before_video, position) "
               "VALUES (?1, ?2, ?3, ?4, ?5)",
               example.videoId, example.exerciseId, example.timeMs, example.beforeVideo ? 1 : 0,
               example.position)
        .value();
}

void SqliteStore::setCoursePicture(std::int64_t courseId, std::string_view picture) {
    change("UPDATE course SET picture = ?2 WHERE id = ?1", courseId, picture);
}

void SqliteStore::setVideoFiles(std::int64_t videoId, std::string_view low, std::string_view medium,
                                std::string_view high) {
    change("UPDATE video SET low = ?2, medium = ?3, high = ?4 WHERE id = ?1", videoId, low, medium, high);
}

void SqliteStore::setExercisePictures(std::int64_t exerciseId, std::string_view content,
                                      std::string_view result, std::string_view analysis) {
    change("UPDATE exercise SET content = ?2, result = ?3, analysis = ?4 WHERE id = ?1", exerciseId, content,
           result, analysis);
}

void SqliteStore::putStudy(std::int64_t userId, std::int64_t topicId, std::int64_t seconds, int visits) {
    change(
        "INSERT INTO study(user_id, topic_id, seconds, visits) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT(user_id, topic_id) DO UPDATE SET seconds = excluded.seconds, visits = excluded.visits",
        userId, topicId, seconds, visits);
}

// Notebook.

std::optional<NotebookRecord> SqliteStore::notebookEntry(std::int64_t userId, std::int64_t entryId) {
    return first(std::string(NOTEBOOK_COLUMNS) + "WHERE n.user_id = ?1 AND n.id = ?2",
                 readNotebook<Statement>, userId, entryId);
}

std::optional<NotebookRecord> SqliteStore::notebookEntryFor(std::int64_t userId, std::int64_t exerciseId) {
    return first(std::string(NOTEBOOK_COLUMNS) + "WHERE n.user_id = ?1 AND n.exercise_id = ?2",
                 readNotebook<Statement>, userId, exerciseId);
}

std::int64_t SqliteStore::addNotebookEntry(const NotebookRecord& entry) {
    return insert(
               "INSERT INTO notebook(user_id, exercise_id, created, stage, due_day, practice_count, "
               "last_practice, last_practice_day) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
               entry.userId, entry.exerciseId, entry.created, entry.stage, entry.dueDay, entry.practiceCount,
               entry.lastPractice, entry.lastPracticeDay)
        .value();
}

void SqliteStore::restartNotebookEntry(std::int64_t entryId, int stage, std::int64_t dueDay) {
    change("UPDATE notebook SET stage = ?2, due_day = ?3 WHERE id = ?1", entryId, stage, dueDay);
}

bool SqliteStore::recordPractice(std::int64_t userId, std::int64_t entryId, std::int64_t time,
                                 std::int64_t day, int stage, std::int64_t dueDay) {
    // The condition on the day makes two requests of the same day count once, whoever comes first.
    return change(
               "UPDATE notebook SET stage = ?4, due_day = ?5, practice_count = practice_count + 1, "
               "last_practice = ?3, last_practice_day = ?6 "
               "WHERE id = ?2 AND user_id = ?1 AND (last_practice_day IS NULL OR last_practice_day <> ?6)",
               userId, entryId, time, stage, dueDay, day) > 0;
}

std::vector<NotebookRecord> SqliteStore::notebook(std::int64_t userId, std::optional<std::int64_t> courseId,
                                                  int offset, int limit) {
    return all(std::string(NOTEBOOK_COLUMNS) +
                   "WHERE n.user_id = ?1 AND (?2 IS NULL OR e.course_id = ?2) "
                   "ORDER BY n.created DESC, n.id DESC LIMIT ?3 OFFSET ?4",
               readNotebook<Statement>, userId, courseId, limit, offset);
}

int SqliteStore::notebookCount(std::int64_t userId, std::optional<std::int64_t> courseId) {
    return first(
               "SELECT COUNT(*) FROM notebook n JOIN exercise e ON e.id = n.exercise_id "
               "WHERE n.user_id = ?1 AND (?2 IS NULL OR e.course_id = ?2)",
               readCount<Statement>, userId, courseId)
        .value_or(0);
}

std::vector<NotebookRecord> SqliteStore::dueNotebook(std::int64_t userId, std::int64_t day, int offset,
                                                     int limit) {
    return all(std::string(NOTEBOOK_COLUMNS) +
                   "WHERE n.user_id = ?1 AND n.due_day <= ?2 ORDER BY n.due_day, n.id LIMIT ?3 OFFSET ?4",
               readNotebook<Statement>, userId, day, limit, offset);
}

int SqliteStore::dueCount(std::int64_t userId, std::int64_t day) {
    return first("SELECT COUNT(*) FROM notebook WHERE user_id = ?1 AND due_day <= ?2", readCount<Statement>,
                 userId, day)
        .value_or(0);
}

std::vector<NotebookCourse> SqliteStore::notebookCourses(std::int64_t userId) {
    return all(
        "SELECT c.id, c.name, COUNT(*) FROM notebook n JOIN exercise e ON e.id = n.exercise_id "
        "JOIN course c ON c.id = e.course_id WHERE n.user_id = ?1 GROUP BY c.id, c.name "
        "ORDER BY MAX(n.created) DESC, c.id",
        [](const Statement& row) {
            return NotebookCourse{row.integer(0), row.text(1), static_cast<int>(row.integer(2))};
        },
        userId);
}

}  // namespace server::store::sqlite
