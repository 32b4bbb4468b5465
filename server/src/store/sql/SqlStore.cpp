/*
 * Answers account, catalogue and notebook calls with SQL and turns the rows into records. Many
 * reads join a column constant to a WHERE or paging clause, and a reader function then picks the
 * values by column number, so a SELECT list and the indexes of its reader must change together.
 * The concrete store supplies execute, select and inTransaction. Additions that touch several
 * tables run inside inTransaction, so the counts and totals kept on courses and topics grow
 * together with the rows behind them.
 */
#include "store/sql/SqlStore.h"

#include "store/sql/SqlStoreQueries.h"

namespace server::store::sql {

namespace {

// The statements are written once for both databases: numbered parameters (?1, ?2, ...), the
// users' table quoted ("user" is a reserved word in PostgreSQL), parameters cast where a NULL
// must keep its type, new ids read back with RETURNING.

constexpr const char* USER_COLUMNS =
    "SELECT id, name, password_hash, sex, school_id, grade_id, photo, disabled, created FROM \"user\" ";

// A pupil's figures are those brought from before the learning record (study, given by the seed)
// plus the recorded ones: whole seconds of the played milliseconds (study_video per video,
// study_day per course and day), and the lessons attended, a day on which 60 s or more of the
// course were played (study::StudyRecorder::LESSON_MS).
//
// ?1 is the asking pupil (NULL for a guest, which matches no study row).
constexpr const char* COURSE_COLUMNS = R"SQL(
SELECT c.id, c.name, c.picture, c.version, c.grade, c.grade_name, c.subject, c.subject_name, c.teacher,
       c.semester, c.plan_time, c.star, c.position, c.total_time, c.topic_count,
       COALESCE((SELECT SUM(s.seconds) FROM study s JOIN topic t ON t.id = s.topic_id
                 WHERE t.course_id = c.id AND s.user_id = CAST(?1 AS BIGINT)), 0)
       + COALESCE((SELECT CAST(SUM(d.played_ms) AS BIGINT) FROM study_day d
                   WHERE d.course_id = c.id AND d.user_id = CAST(?1 AS BIGINT)), 0) / 1000,
       COALESCE((SELECT SUM(s.visits) FROM study s JOIN topic t ON t.id = s.topic_id
                 WHERE t.course_id = c.id AND s.user_id = CAST(?1 AS BIGINT)), 0)
       + (SELECT COUNT(*) FROM study_day d
          WHERE d.course_id = c.id AND d.user_id = CAST(?1 AS BIGINT) AND d.played_ms >= 60000)
FROM course c )SQL";

// The pupil's figures per course, for every course with any row of either kind.
constexpr const char* COURSE_FIGURES = R"SQL(
WITH studied AS (SELECT t.course_id, SUM(s.seconds) AS seconds, SUM(s.visits) AS visits
                 FROM study s JOIN topic t ON t.id = s.topic_id WHERE s.user_id = CAST(?1 AS BIGINT)
                 GROUP BY t.course_id),
recorded AS (SELECT course_id, CAST(SUM(played_ms) AS BIGINT) / 1000 AS seconds,
                    SUM(CASE WHEN played_ms >= 60000 THEN 1 ELSE 0 END) AS visits
             FROM study_day WHERE user_id = CAST(?1 AS BIGINT) GROUP BY course_id),
figures AS (SELECT course_id, SUM(seconds) AS seconds, SUM(visits) AS visits
            FROM (SELECT course_id, seconds, visits FROM studied
                  UNION ALL SELECT course_id, seconds, visits FROM recorded) AS both_kinds
            GROUP BY course_id) )SQL";

// Follows COURSE_FIGURES, which defines figures. The LEFT JOIN keeps courses the pupil has not
// touched, with 0 for both figures. The columns stand in the order of COURSE_COLUMNS, so
// readCourse serves both. Sorting by id after position gives courses of equal position a fixed
// order, without which pages could repeat or miss one.
constexpr const char* COURSE_PAGE = R"SQL(
SELECT c.id, c.name, c.picture, c.version, c.grade, c.grade_name, c.subject, c.subject_name, c.teacher,
       c.semester, c.plan_time, c.star, c.position, c.total_time, c.topic_count,
       COALESCE(figures.seconds, 0), COALESCE(figures.visits, 0)
FROM course c LEFT JOIN figures ON figures.course_id = c.id
ORDER BY c.position, c.id LIMIT ?2 OFFSET ?3)SQL";

// Milliseconds are summed before the division, so two videos played for 1500 ms each give 3
// seconds, not 2. PostgreSQL sums BIGINT as NUMERIC, and the cast back makes / 1000 a whole-number
// division there as in SQLite: 5999 gives 5. ?1 is the pupil, so a clause added to this text
// numbers its own parameters from ?2.
constexpr const char* TOPIC_COLUMNS = R"SQL(
SELECT t.id, t.course_id, t.name, t.position, t.total_time,
       COALESCE((SELECT s.seconds FROM study s WHERE s.topic_id = t.id AND s.user_id = CAST(?1 AS BIGINT)), 0)
       + COALESCE((SELECT CAST(SUM(r.played_ms) AS BIGINT) FROM study_video r JOIN video v ON v.id = r.video_id
                   WHERE v.topic_id = t.id AND r.user_id = CAST(?1 AS BIGINT)), 0) / 1000
FROM topic t )SQL";

// The answer options are rows of their own table and are not part of this text; exercise and
// challenge fill them in afterwards.
constexpr const char* EXERCISE_COLUMNS =
    "SELECT id, course_id, topic_id, role, type_text, level_text, content, result, analysis, image_count, "
    "position FROM exercise ";

// A notebook row stores just the exercise; course, topic and question text are taken through it
// and so show their present state. These are inner joins: an entry whose exercise, course or topic
// has no row is not returned.
constexpr const char* NOTEBOOK_COLUMNS = R"SQL(
SELECT n.id, n.user_id, n.exercise_id, n.created, n.stage, n.due_day, n.practice_count, n.last_practice,
       n.last_practice_day, e.course_id, c.name, e.topic_id, t.name, e.content, n.stability, n.difficulty,
       n.last_review_day
FROM notebook n
JOIN exercise e ON e.id = n.exercise_id
JOIN course c ON c.id = e.course_id
JOIN topic t ON t.id = e.topic_id )SQL";

// The records, each made from one row of the *_COLUMNS selects above.

UserRecord readUser(const SqlRow& row) {
    UserRecord user;
    user.id = row.integer(0);
    user.name = row.text(1);
    user.passwordHash = row.text(2);
    user.sex = static_cast<int>(row.integer(3));
    user.schoolId = row.integer(4);
    user.gradeId = row.integer(5);
    user.photo = row.text(6);
    // Kept as a number, 0 or 1, in both databases; addUser writes it the same way.
    user.disabled = row.integer(7) != 0;
    user.created = row.integer(8);
    return user;
}

// The first fifteen columns belong to the course itself. The last two, 15 and 16, are the asking
// pupil's seconds and visits, and are 0 for a guest.
CourseRecord readCourse(const SqlRow& row) {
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

TopicRecord readTopic(const SqlRow& row) {
    TopicRecord topic;
    topic.id = row.integer(0);
    topic.courseId = row.integer(1);
    topic.name = row.text(2);
    topic.position = static_cast<int>(row.integer(3));
    topic.totalTime = row.real(4);
    topic.studiedTime = row.integer(5);
    return topic;
}

ExerciseRecord readExercise(const SqlRow& row) {
    ExerciseRecord exercise;
    exercise.id = row.integer(0);
    exercise.courseId = row.integer(1);
    exercise.topicId = row.integer(2);
    // Role 2 is an example and any other number reads as a challenge. addExercise writes the
    // enumerator's own number and challenge selects role 1, so the numbers in the three places
    // belong together.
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

NotebookRecord readNotebook(const SqlRow& row) {
    NotebookRecord entry;
    entry.id = row.integer(0);
    entry.userId = row.integer(1);
    entry.exerciseId = row.integer(2);
    entry.created = row.integer(3);
    entry.stage = static_cast<int>(row.integer(4));
    entry.dueDay = row.integer(5);
    entry.practiceCount = static_cast<int>(row.integer(6));
    // Both stay empty for an entry not practised yet, which a plain integer read would turn into
    // 0, a valid time and day.
    entry.lastPractice = row.optionalInteger(7);
    entry.lastPracticeDay = row.optionalInteger(8);
    entry.courseId = row.integer(9);
    entry.courseName = row.text(10);
    entry.topicId = row.integer(11);
    entry.topicName = row.text(12);
    entry.questionContent = row.text(13);
    entry.stability = row.real(14);
    entry.difficulty = row.real(15);
    entry.lastReviewDay = row.integer(16);
    return entry;
}

// COUNT(*) without GROUP BY gives one row even for an empty table, so the value_or(0) of the
// callers just unwraps the optional.
int readCount(const SqlRow& row) {
    return static_cast<int>(row.integer(0));
}

}  // namespace

// Settings.

std::optional<std::string> SqlStore::setting(std::string_view key) {
    return first(
        "SELECT value FROM setting WHERE key = ?1", [](const SqlRow& row) { return row.text(0); }, key);
}

// One statement inserts or overwrites, so two writers of a new key cannot both find it absent and
// then collide.
void SqlStore::putSetting(std::string_view key, std::string_view value) {
    change(
        "INSERT INTO setting(key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value",
        key, value);
}

// Accounts.

std::optional<UserRecord> SqlStore::userByName(std::string_view name) {
    return first(std::string(USER_COLUMNS) + "WHERE name = ?1", readUser, name);
}

std::optional<UserRecord> SqlStore::userById(std::int64_t id) {
    return first(std::string(USER_COLUMNS) + "WHERE id = ?1", readUser, id);
}

// Gives the new id, or nothing when the name is taken: the conflict inserts no row, so RETURNING
// has none to give. This decides between two simultaneous sign-ups without a lookup beforehand.
// The id in the record passed in is not used.
std::optional<std::int64_t> SqlStore::addUser(const UserRecord& user) {
    return insert(
        "INSERT INTO \"user\"(name, password_hash, sex, school_id, grade_id, photo, disabled, created) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT(name) DO NOTHING RETURNING id",
        user.name, user.passwordHash, user.sex, user.schoolId, user.gradeId, user.photo,
        user.disabled ? 1 : 0, user.created);
}

void SqlStore::setPasswordHash(std::int64_t userId, std::string_view hash) {
    change("UPDATE \"user\" SET password_hash = ?2 WHERE id = ?1", userId, hash);
}

void SqlStore::addToken(const TokenRecord& token) {
    change("INSERT INTO token(hash, user_id, expires) VALUES (?1, ?2, ?3)", token.hash, token.userId,
           token.expires);
}

// Looks up by hash alone; the expiry is handed back with the record and plays no part in the
// search.
std::optional<TokenRecord> SqlStore::token(std::string_view hash) {
    return first(
        "SELECT hash, user_id, expires FROM token WHERE hash = ?1",
        [](const SqlRow& row) {
            return TokenRecord{row.text(0), row.integer(1), row.integer(2)};
        },
        hash);
}

void SqlStore::removeToken(std::string_view hash) {
    change("DELETE FROM token WHERE hash = ?1", hash);
}

// The moment of expiry itself counts as expired: at 1000 a token with expires 1000 goes and one
// with 1001 stays.
void SqlStore::removeExpiredTokens(std::int64_t now) {
    change("DELETE FROM token WHERE expires <= ?1", now);
}

std::optional<LoginFailureRecord> SqlStore::loginFailure(std::string_view name) {
    return first(
        "SELECT name, count, last, blocked_until FROM login_failure WHERE name = ?1",
        [](const SqlRow& row) {
            return LoginFailureRecord{row.text(0), static_cast<int>(row.integer(1)), row.integer(2),
                                      row.integer(3)};
        },
        name);
}

// Overwrites the stored count with the one given rather than adding to it, so the new number has
// to be worked out beforehand, in the same transaction if attempts may run side by side.
void SqlStore::putLoginFailure(const LoginFailureRecord& failure) {
    change(
        "INSERT INTO login_failure(name, count, last, blocked_until) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT(name) DO UPDATE SET count = excluded.count, last = excluded.last, "
        "blocked_until = excluded.blocked_until",
        failure.name, failure.count, failure.last, failure.blockedUntil);
}

void SqlStore::clearLoginFailure(std::string_view name) {
    change("DELETE FROM login_failure WHERE name = ?1", name);
}

// Both times must have passed. With time 5000, a name that last failed at 4000 but is blocked
// until 6000 keeps its row, so the tidying does not lift a block.
void SqlStore::removeLoginFailuresBefore(std::int64_t time) {
    change("DELETE FROM login_failure WHERE last < ?1 AND blocked_until < ?1", time);
}

// Catalogue.

std::int64_t SqlStore::catalogueVersion() {
    // A table without a row reads as version 0.
    return first("SELECT version FROM catalogue_version", [](const SqlRow& row) { return row.integer(0); })
        .value_or(0);
}

// Limit is ?2 and offset ?3 in the statement, the reverse of this method's parameters. An empty
// userId is sent as NULL and leaves the figures at 0.
std::vector<CourseRecord> SqlStore::courses(std::optional<std::int64_t> userId, int offset, int limit) {
    return all(std::string(COURSE_FIGURES) + COURSE_PAGE, readCourse, userId, limit, offset);
}

// Courses without any study or study_day row of this pupil are missing from the result, unlike in
// courses, which lists them with zeros.
std::vector<CourseStudy> SqlStore::courseStudies(std::int64_t userId) {
    return all(
        std::string(COURSE_FIGURES) + "SELECT course_id, seconds, visits FROM figures",
        [](const SqlRow& row) {
            return CourseStudy{row.integer(0), row.integer(1), static_cast<int>(row.integer(2))};
        },
        userId);
}

int SqlStore::courseCount() {
    return first("SELECT COUNT(*) FROM course", readCount).value_or(0);
}

// Uses the subqueries of COURSE_COLUMNS, which work out the figures for the one course selected,
// where COURSE_FIGURES would group the pupil's rows for every course first.
std::optional<CourseRecord> SqlStore::course(std::int64_t courseId, std::optional<std::int64_t> userId) {
    return first(std::string(COURSE_COLUMNS) + "WHERE c.id = ?2", readCourse, userId, courseId);
}

std::vector<TopicRecord> SqlStore::topics(std::int64_t courseId, std::optional<std::int64_t> userId) {
    return all(std::string(TOPIC_COLUMNS) + "WHERE t.course_id = ?2 ORDER BY t.position, t.id", readTopic,
               userId, courseId);
}

// Both ids must fit: a topic asked for under another course is not found. The empty optional fills
// ?1 with NULL, so studiedTime is 0 here whoever asks.
std::optional<TopicRecord> SqlStore::topic(std::int64_t courseId, std::int64_t topicId) {
    return first(std::string(TOPIC_COLUMNS) + "WHERE t.course_id = ?2 AND t.id = ?3", readTopic,
                 std::optional<std::int64_t>{}, courseId, topicId);
}

std::vector<VideoRecord> SqlStore::videos(std::int64_t topicId) {
    return all(
        "SELECT id, topic_id, name, duration, low, medium, high, position FROM video WHERE topic_id = ?1 "
        "ORDER BY position, id",
        [](const SqlRow& row) {
            return VideoRecord{row.integer(0), row.integer(1), row.text(2), row.real(3),
                               row.text(4),    row.text(5),    row.text(6), static_cast<int>(row.integer(7))};
        },
        topicId);
}

// Ordered by video first and by the example's own position within it, so the examples of one video
// stand together in the order videos returns the videos.
std::vector<ExampleRecord> SqlStore::examples(std::int64_t topicId) {
    return all(
        "SELECT x.id, x.video_id, x.exercise_id, x.time_ms, x.before_video, x.position FROM example x "
        "JOIN video v ON v.id = x.video_id WHERE v.topic_id = ?1 ORDER BY v.position, v.id, x.position, "
        "x.id",
        [](const SqlRow& row) {
            return ExampleRecord{row.integer(0), row.integer(1),      row.integer(2),
                                 row.integer(3), row.integer(4) != 0, static_cast<int>(row.integer(5))};
        },
        topicId);
}

// The position is used for sorting and is not returned; addExercise numbers it from 0 in list
// order, so the options come back as they were given.
std::vector<ExerciseOption> SqlStore::options(std::int64_t exerciseId) {
    return all(
        "SELECT content, is_answer FROM exercise_option WHERE exercise_id = ?1 ORDER BY position",
        [](const SqlRow& row) {
            return ExerciseOption{row.text(0), row.integer(1) != 0};
        },
        exerciseId);
}

std::optional<ExerciseRecord> SqlStore::exercise(std::int64_t exerciseId) {
    auto exercise = first(std::string(EXERCISE_COLUMNS) + "WHERE id = ?1", readExercise, exerciseId);
    if (exercise) {
        exercise->options = options(exercise->id);
    }
    return exercise;
}

// Keeps the order of the ids asked for, repeats included, and leaves out unknown ones: for 7, 99,
// 7 with no exercise 99, it gives exercise 7 twice. The result may thus be shorter than the list,
// so match by id and not by index.
std::vector<ExerciseRecord> SqlStore::exercises(const std::vector<std::int64_t>& exerciseIds) {
    std::vector<ExerciseRecord> found;
    for (std::int64_t id : exerciseIds) {
        if (auto exercise = this->exercise(id)) {
            found.push_back(std::move(*exercise));
        }
    }
    return found;
}

// The limit counts exercises. Joining the options into this statement would make it count option
// rows instead, so they are read in a query per exercise.
std::vector<ExerciseRecord> SqlStore::challenge(std::int64_t topicId, int limit) {
    auto found =
        all(std::string(EXERCISE_COLUMNS) + "WHERE topic_id = ?1 AND role = 1 ORDER BY position, id LIMIT ?2",
            readExercise, topicId, limit);
    for (ExerciseRecord& exercise : found) {
        exercise.options = options(exercise.id);
    }
    return found;
}

// Leaves topic_count and total_time to their column defaults, whatever the record says; addTopic
// and addVideo raise them later. There is no conflict clause, so the insert either returns an id
// or fails.
std::int64_t SqlStore::addCourse(const CourseRecord& course) {
    return insert(
               "INSERT INTO course(name, picture, version, grade, grade_name, subject, subject_name, "
               "teacher, semester, plan_time, star, position) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) RETURNING id",
               course.name, course.picture, course.version, course.grade, course.gradeName, course.subject,
               course.subjectName, course.teacher, course.semester, course.planTime, course.star,
               course.position)
        .value();
}

// The new topic and the raised count are committed together, so topic_count does not drift from
// the topics added here. The work may run again after a conflict; id is then overwritten with that
// of the attempt that was committed.
std::int64_t SqlStore::addTopic(const TopicRecord& topic) {
    std::int64_t id = 0;
    inTransaction([&] {
        id = insert("INSERT INTO topic(course_id, name, position) VALUES (?1, ?2, ?3) RETURNING id",
                    topic.courseId, topic.name, topic.position)
                 .value();
        change("UPDATE course SET topic_count = topic_count + 1 WHERE id = ?1", topic.courseId);
    });
    return id;
}

std::int64_t SqlStore::addVideo(const VideoRecord& video) {
    std::int64_t id = 0;
    inTransaction([&] {
        id = insert(
                 "INSERT INTO video(topic_id, name, duration, low, medium, high, position) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) RETURNING id",
                 video.topicId, video.name, video.duration, video.low, video.medium, video.high,
                 video.position)
                 .value();
        // The duration is added to the topic and then to its course: a video of 90.5 raises both
        // totals by 90.5. Reads take these stored totals instead of summing the videos, so code
        // that changes a duration or deletes a video has to adjust both.
        change("UPDATE topic SET total_time = total_time + CAST(?2 AS DOUBLE PRECISION) WHERE id = ?1",
               video.topicId, video.duration);
        // The video names just its topic, so the course is looked up through it.
        change(
            "UPDATE course SET total_time = total_time + CAST(?2 AS DOUBLE PRECISION) "
            "WHERE id = (SELECT course_id FROM topic WHERE id = ?1)",
            video.topicId, video.duration);
    });
    return id;
}

std::int64_t SqlStore::addExercise(const ExerciseRecord& exercise) {
    std::int64_t id = 0;
    inTransaction([&] {
        id = insert(
                 "INSERT INTO exercise(course_id, topic_id, role, type_text, level_text, content, result, "
                 "analysis, image_count, position) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) "
                 "RETURNING id",
                 exercise.courseId, exercise.topicId, static_cast<int>(exercise.role), exercise.typeText,
                 exercise.levelText, exercise.content, exercise.result, exercise.analysis,
                 exercise.imageCount, exercise.position)
                 .value();
        // The options need the exercise's new id, so they follow its insert. Position is the index
        // in the list, from 0, and is what options sorts by. A failure at one option takes the
        // exercise back too.
        for (std::size_t i = 0; i < exercise.options.size(); ++i) {
            change(
                "INSERT INTO exercise_option(exercise_id, position, content, is_answer) "
                "VALUES (?1, ?2, ?3, ?4)",
                id, static_cast<int>(i), exercise.options[i].content, exercise.options[i].isAnswer ? 1 : 0);
        }
    });
    return id;
}

// A single insert with no total to keep up, so it needs no transaction of its own.
std::int64_t SqlStore::addExample(const ExampleRecord& example) {
    return insert(
               "INSERT INTO example(video_id, exercise_id, time_ms, before_video, position) "
               "VALUES (?1, ?2, ?3, ?4, ?5) RETURNING id",
               example.videoId, example.exerciseId, example.timeMs, example.beforeVideo ? 1 : 0,
               example.position)
        .value();
}

void SqlStore::setCoursePicture(std::int64_t courseId, std::string_view picture) {
    change("UPDATE course SET picture = ?2 WHERE id = ?1", courseId, picture);
}

// Replaces the three files together; a quality that should stay as it is must be passed in again
// with its present value.
void SqlStore::setVideoFiles(std::int64_t videoId, std::string_view low, std::string_view medium,
                             std::string_view high) {
    change("UPDATE video SET low = ?2, medium = ?3, high = ?4 WHERE id = ?1", videoId, low, medium, high);
}

// Replaces the three texts together, so pass the unchanged ones as well. The options keep their
// content.
void SqlStore::setExercisePictures(std::int64_t exerciseId, std::string_view content, std::string_view result,
                                   std::string_view analysis) {
    change("UPDATE exercise SET content = ?2, result = ?3, analysis = ?4 WHERE id = ?1", exerciseId, content,
           result, analysis);
}

// Sets the figures rather than adding to them, so running it twice leaves the same result. They
// are the part from before the learning record; the reads above add the recorded playing time on
// top, so putting that in here would count it twice.
void SqlStore::putStudy(std::int64_t userId, std::int64_t topicId, std::int64_t seconds, int visits) {
    change(
        "INSERT INTO study(user_id, topic_id, seconds, visits) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT(user_id, topic_id) DO UPDATE SET seconds = excluded.seconds, visits = excluded.visits",
        userId, topicId, seconds, visits);
}

// Notebook.

std::optional<NotebookRecord> SqlStore::notebookEntry(std::int64_t userId, std::int64_t entryId) {
    // The user id is part of the search, so another pupil's entry looks just like one that does
    // not exist.
    return first(std::string(NOTEBOOK_COLUMNS) + "WHERE n.user_id = ?1 AND n.id = ?2", readNotebook, userId,
                 entryId);
}

std::optional<NotebookRecord> SqlStore::notebookEntryFor(std::int64_t userId, std::int64_t exerciseId) {
    return first(std::string(NOTEBOOK_COLUMNS) + "WHERE n.user_id = ?1 AND n.exercise_id = ?2", readNotebook,
                 userId, exerciseId);
}

// Course, topic and question text in the record are not stored, since the reads take them through
// the exercise. An empty lastPractice or lastPracticeDay is written as NULL, which countPractice
// relies on for a first practice.
std::int64_t SqlStore::addNotebookEntry(const NotebookRecord& entry) {
    return insert(
               "INSERT INTO notebook(user_id, exercise_id, created, stage, due_day, practice_count, "
               "last_practice, last_practice_day, stability, difficulty, last_review_day) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) RETURNING id",
               entry.userId, entry.exerciseId, entry.created, entry.stage, entry.dueDay, entry.practiceCount,
               entry.lastPractice, entry.lastPracticeDay, entry.stability, entry.difficulty,
               entry.lastReviewDay)
        .value();
}

// Newest first. An empty courseId arrives as NULL, which makes the first half of the OR true and
// lets entries of every course through. The casts give the parameter a type, which PostgreSQL
// could not work out from IS NULL.
std::vector<NotebookRecord> SqlStore::notebook(std::int64_t userId, std::optional<std::int64_t> courseId,
                                               int offset, int limit) {
    return all(
        std::string(NOTEBOOK_COLUMNS) +
            "WHERE n.user_id = ?1 AND (CAST(?2 AS BIGINT) IS NULL OR e.course_id = CAST(?2 AS BIGINT)) "
            "ORDER BY n.created DESC, n.id DESC LIMIT ?3 OFFSET ?4",
        readNotebook, userId, courseId, limit, offset);
}

// Repeats the filter of notebook, so a change to one belongs in the other, or the count and the
// pages no longer agree.
int SqlStore::notebookCount(std::int64_t userId, std::optional<std::int64_t> courseId) {
    return first(
               "SELECT COUNT(*) FROM notebook n JOIN exercise e ON e.id = n.exercise_id "
               "WHERE n.user_id = ?1 AND (CAST(?2 AS BIGINT) IS NULL OR e.course_id = CAST(?2 AS BIGINT))",
               readCount, userId, courseId)
        .value_or(0);
}

// Overdue entries are included and come first: for day 100, entries due on 98 and 100 are returned
// in that order and one due on 101 is not.
std::vector<NotebookRecord> SqlStore::dueNotebook(std::int64_t userId, std::int64_t day, int offset,
                                                  int limit) {
    return all(std::string(NOTEBOOK_COLUMNS) +
                   "WHERE n.user_id = ?1 AND n.due_day <= ?2 ORDER BY n.due_day, n.id LIMIT ?3 OFFSET ?4",
               readNotebook, userId, day, limit, offset);
}

// Uses the same condition as dueNotebook, so the number covers overdue entries too. It reads
// notebook alone, as no course or topic is needed for counting.
int SqlStore::dueCount(std::int64_t userId, std::int64_t day) {
    return first("SELECT COUNT(*) FROM notebook WHERE user_id = ?1 AND due_day <= ?2", readCount, userId, day)
        .value_or(0);
}

// Lists the courses that have at least one entry, with the number of entries. The course of the
// newest entry comes first, whatever the counts, and the course id settles ties.
std::vector<NotebookCourse> SqlStore::notebookCourses(std::int64_t userId) {
    return all(
        "SELECT c.id, c.name, COUNT(*) FROM notebook n JOIN exercise e ON e.id = n.exercise_id "
        "JOIN course c ON c.id = e.course_id WHERE n.user_id = ?1 GROUP BY c.id, c.name "
        "ORDER BY MAX(n.created) DESC, c.id",
        [](const SqlRow& row) {
            return NotebookCourse{row.integer(0), row.text(1), static_cast<int>(row.integer(2))};
        },
        userId);
}

}  // namespace server::store::sql
