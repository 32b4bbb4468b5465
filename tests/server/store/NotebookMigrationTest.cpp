// A school's database of schema version 3, whose notebook entries were scheduled by the fixed curve
// (gaps 1, 2, 4, 7, 15, 30 days), opened by this server: every entry keeps its due day and moves onto
// the memory model at its step, so that a right answer on that day grows the gap as the model does.
// On SQLite, and on PostgreSQL in its pass.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "notebook/Notebook.h"
#include "server/postgres/TestDatabase.h"
#include "store/postgres/PgConnection.h"
#include "store/postgres/PostgresStore.h"
#include "store/sqlite/Database.h"
#include "store/sqlite/SqliteStore.h"
#include "util/ManualClock.h"

namespace server::testing {
namespace {

// What version 4 added, taken away again: the database as version 3 left it.
constexpr const char* BACK_TO_VERSION_3 =
    "DROP TABLE notebook_review; ALTER TABLE notebook DROP COLUMN stability; "
    "ALTER TABLE notebook DROP COLUMN difficulty; ALTER TABLE notebook DROP COLUMN last_review_day;";

constexpr std::int64_t TODAY = 19800;

struct OldEntry {
    int stage;
    std::int64_t dueDay;
    int gapAfterARightAnswer;  // on its due day, worked out by hand from the model's formulas
};

// Every step (and one beyond the last, which the curve treats as its last), overdue, due today and
// due later.
const std::vector<OldEntry> OLD_ENTRIES = {{0, TODAY - 3, 3},  {1, TODAY, 6},      {2, TODAY + 1, 10},
                                           {3, TODAY + 5, 18}, {4, TODAY + 9, 36}, {5, TODAY + 20, 68},
                                           {6, TODAY - 1, 68}};

// Writes a pupil, a question per entry and the entries as a version-3 server would have.
std::vector<std::int64_t> fillOldNotebook(store::Store& store) {
    store::UserRecord user;
    user.name.assign("old", 3);
    user.passwordHash.assign(1, 'x');
    std::int64_t userId = store.addUser(user).value();
    store::CourseRecord course;
    // Assigned so: GCC 12 warns falsely (restrict) about short literals assigned here.
    for (std::string* text :
         {&course.name, &course.version, &course.gradeName, &course.subjectName, &course.teacher}) {
        text->assign(1, 'x');
    }
    std::int64_t courseId = store.addCourse(course);
    store::TopicRecord topic;
    topic.courseId = courseId;
    topic.name.assign(1, 't');
    std::int64_t topicId = store.addTopic(topic);
    std::vector<std::int64_t> ids;
    for (const OldEntry& old : OLD_ENTRIES) {
        store::ExerciseRecord exercise;
        exercise.courseId = courseId;
        exercise.topicId = topicId;
        exercise.typeText.assign(1, 'x');
        exercise.levelText.assign(1, 'x');
        store::NotebookRecord entry;
        entry.userId = userId;
        entry.exerciseId = store.addExercise(exercise);
        entry.created = (TODAY - 60) * 86400;
        entry.stage = old.stage;
        entry.dueDay = old.dueDay;
        entry.practiceCount = old.stage;
        ids.push_back(store.addNotebookEntry(entry));
    }
    return ids;
}

void expectMovedOver(store::Store& store, const std::vector<std::int64_t>& ids) {
    util::ManualClock clock(0);
    util::Calendar calendar(0);
    notebook::Notebook notebook(store, clock, calendar);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const OldEntry& old = OLD_ENTRIES[i];
        SCOPED_TRACE("stage " + std::to_string(old.stage));
        auto entry = store.notebookEntry(1, ids[i]).value();
        EXPECT_EQ(entry.dueDay, old.dueDay);
        EXPECT_EQ(entry.practiceCount, old.stage);
        EXPECT_EQ(notebook::Notebook::stateOf(entry),
                  notebook.scheduler().fromOldCurve(old.stage, old.dueDay));
        EXPECT_TRUE(store.notebookReviews(1, ids[i]).empty());

        clock.set(old.dueDay * 86400 + 36000);
        auto answered =
            notebook.recordResult(1, ids[i], notebook::PracticeResult::Right, "up" + std::to_string(i));
        EXPECT_EQ(answered.entry.dueDay - old.dueDay, old.gapAfterARightAnswer);
    }
}

std::filesystem::path freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-migration-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

TEST(NotebookMigrationTest, AVersion3SqliteDatabaseKeepsEveryDueDayOnTheMemoryModel) {
    std::filesystem::path folder = freshFolder();
    std::filesystem::path file = folder / "orbilo.db";
    std::vector<std::int64_t> ids;
    {
        store::sqlite::SqliteStore store(file);
        ids = fillOldNotebook(store);
    }
    {
        store::sqlite::Database db(file);
        db.execute(BACK_TO_VERSION_3);
        db.execute("PRAGMA user_version = 3");
    }
    {
        store::sqlite::SqliteStore store(file);
        expectMovedOver(store, ids);
    }
    std::filesystem::remove_all(folder);
}

TEST(PostgresNotebookMigrationTest, AVersion3DatabaseKeepsEveryDueDayOnTheMemoryModel) {
    TestDatabase database;
    std::vector<std::int64_t> ids;
    {
        store::postgres::PostgresStore store(database.url());
        ids = fillOldNotebook(store);
    }
    {
        store::postgres::PgConnection connection(database.url());
        connection.execute(BACK_TO_VERSION_3);
        connection.execute("UPDATE schema_version SET version = 3");
    }
    store::postgres::PostgresStore store(database.url());
    expectMovedOver(store, ids);
}

}  // namespace
}  // namespace server::testing
