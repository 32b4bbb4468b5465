// A school's SQLite database of an earlier schema version, as released servers left it, opened by
// this server: it keeps every row and gains what later versions added (the catalogue version with
// its triggers, the learning record).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "store/StoreError.h"
#include "store/sqlite/Database.h"
#include "store/sqlite/Schema.h"
#include "store/sqlite/SqliteStore.h"

namespace server::testing {
namespace {

class SqliteSchemaTest : public ::testing::Test {
protected:
    SqliteSchemaTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-schema-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        folder = pattern;
        file = folder / "orbilo.db";
    }
    ~SqliteSchemaTest() override { std::filesystem::remove_all(folder); }

    // A database as the second version made it, with a course, a topic and a video, and a pupil's
    // seeded study of the topic: the tables without the learning record and the notebook's review log.
    void makeSecondVersion() {
        {
            store::sqlite::SqliteStore store(file);
            store::CourseRecord course;
            course.name = "旧课程";
            course.version = course.gradeName = course.subjectName = course.teacher = "x";
            course.id = store.addCourse(course);
            topic = store.addTopic({0, course.id, "第1课", 0, 0, 0});
            video = store.addVideo({0, topic, "视频", 20, "", "", "", 0});
            pupil = store.addUser({0, "demo", "hash", 0, 0, 0, "", false, 0}).value();
            store.putStudy(pupil, topic, 420, 3);
        }
        store::sqlite::Database db(file);
        db.execute(
            "DROP TABLE study_record; DROP TABLE study_video; DROP TABLE study_range; DROP TABLE study_day; "
            "DROP TABLE last_viewing; DROP TABLE notebook_review; ALTER TABLE notebook DROP COLUMN "
            "stability; "
            "ALTER TABLE notebook DROP COLUMN difficulty; ALTER TABLE notebook DROP COLUMN last_review_day; "
            "PRAGMA user_version = 2");
    }
    // The first version: without the catalogue version either.
    void makeFirstVersion() {
        makeSecondVersion();
        store::sqlite::Database db(file);
        db.execute(
            "DROP TRIGGER course_added; DROP TRIGGER course_changed; DROP TRIGGER course_removed; "
            "DROP TABLE catalogue_version; PRAGMA user_version = 1");
    }
    int userVersion() {
        store::sqlite::Database db(file);
        auto query = db.query("PRAGMA user_version");
        return query->step() ? static_cast<int>(query->integer(0)) : -1;
    }

    std::filesystem::path folder;
    std::filesystem::path file;
    std::int64_t topic = 0;
    std::int64_t video = 0;
    std::int64_t pupil = 0;
};

TEST_F(SqliteSchemaTest, AFirstVersionDatabaseGainsTheCatalogueVersionAndKeepsItsRows) {
    makeFirstVersion();
    store::sqlite::SqliteStore store(file);
    ASSERT_EQ(store.courseCount(), 1);
    EXPECT_EQ(store.courses(std::nullopt, 0, 10).at(0).name, "旧课程");
    std::int64_t version = store.catalogueVersion();
    store.setCoursePicture(1, "covers/1.png");
    EXPECT_GT(store.catalogueVersion(), version);
    version = store.catalogueVersion();
    store.putSetting("release.version", "1.1.0");
    EXPECT_EQ(store.catalogueVersion(), version);
    EXPECT_EQ(userVersion(), store::sqlite::Schema::VERSION);
}

TEST_F(SqliteSchemaTest, ASecondVersionDatabaseGainsTheLearningRecordAndKeepsItsFigures) {
    makeSecondVersion();
    store::sqlite::SqliteStore store(file);
    EXPECT_EQ(userVersion(), store::sqlite::Schema::VERSION);
    EXPECT_EQ(store.topics(1, pupil).at(0).studiedTime, 420);
    EXPECT_EQ(store.course(1, pupil)->watchCount, 3);

    store::StudyRecord record{pupil, std::string(32, 'a'), 1, topic, video, 61'000, 0, 0, 61'000, 0};
    ASSERT_TRUE(store.addStudyRecord(record));
    store.addVideoStudy(pupil, video, 61'000, 0, 0, 61'000);
    store.addStudyDay(pupil, 1, 0, 61'000);
    EXPECT_FALSE(store.addStudyRecord(record));
    EXPECT_EQ(store.topics(1, pupil).at(0).studiedTime, 481);
    EXPECT_EQ(store.course(1, pupil)->studiedTime, 481);
    EXPECT_EQ(store.course(1, pupil)->watchCount, 4);
}

TEST_F(SqliteSchemaTest, ADatabaseOfALaterVersionIsRefused) {
    { store::sqlite::SqliteStore store(file); }
    store::sqlite::Database(file).execute("PRAGMA user_version = 99");
    EXPECT_THROW(store::sqlite::SqliteStore{file}, store::StoreError);
}

}  // namespace
}  // namespace server::testing
