// A school's SQLite database of the first schema version, as released servers left it, opened by
// this server: it keeps every row and gains the catalogue version with its triggers.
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

    // A database as the first version made it: the tables without the catalogue version.
    void makeFirstVersion() {
        {
            store::sqlite::SqliteStore store(file);
            store::CourseRecord course;
            course.name = "旧课程";
            course.version = course.gradeName = course.subjectName = course.teacher = "x";
            store.addCourse(course);
        }
        store::sqlite::Database db(file);
        db.execute(
            "DROP TRIGGER course_added; DROP TRIGGER course_changed; DROP TRIGGER course_removed; "
            "DROP TABLE catalogue_version; PRAGMA user_version = 1");
    }

    std::filesystem::path folder;
    std::filesystem::path file;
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

    store::sqlite::Database db(file);
    auto query = db.query("PRAGMA user_version");
    ASSERT_TRUE(query->step());
    EXPECT_EQ(query->integer(0), store::sqlite::Schema::VERSION);
}

TEST_F(SqliteSchemaTest, ADatabaseOfALaterVersionIsRefused) {
    { store::sqlite::SqliteStore store(file); }
    store::sqlite::Database(file).execute("PRAGMA user_version = 99");
    EXPECT_THROW(store::sqlite::SqliteStore{file}, store::StoreError);
}

}  // namespace
}  // namespace server::testing
