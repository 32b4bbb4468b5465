/*
 * Checks the configuration table's single record and the form it takes in its file, going through
 * the shared DataCache. The suite points the storage variable at a temporary folder and puts the
 * former value back at the end. After each test the cached table and cfg.data are removed, so the
 * next one begins with a table that has to be made anew.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/data/ConfigTable.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/data/cache/RecordSerializer.h"
#include "orvex/data/cache/TempFolder.h"
#include "platform/fs/Files.h"

namespace {

using app::data::ConfigData;
using app::data::ConfigTable;
using orvex::data::cache::DataCache;
using orvex::data::cache::RecordClass;
using orvex::data::cache::RecordSerializer;
using orvex::data::cache::TableFile;

// The configuration table lives in the storage directory: point it at a folder of this
// test process before anything asks for it.
class ConfigTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so the folder lasts beyond this function and through all tests of the suite.
        static tests::TempFolder storage;
        const char* before = std::getenv("ORBILO_STORAGE_DIR");
        // Copied before setenv, which may invalidate the pointer from getenv. An empty optional
        // means the variable was not set, which differs from set but empty.
        previous() = before ? std::optional<std::string>(before) : std::nullopt;
        setenv("ORBILO_STORAGE_DIR", storage.path().c_str(), 1);
    }
    static void TearDownTestSuite() {
        if (previous()) {
            setenv("ORBILO_STORAGE_DIR", previous()->c_str(), 1);
        } else {
            unsetenv("ORBILO_STORAGE_DIR");
        }
    }
    // A function-local static lets the two static suite hooks share the value without a separate
    // definition.
    static std::optional<std::string>& previous() {
        static std::optional<std::string> value;
        return value;
    }
    void SetUp() override {
        // The body of a test is skipped when storageDirectory() answers another folder than the
        // variable names.
        if (!std::getenv("ORBILO_STORAGE_DIR") ||
            platform::fs::storageDirectory() != std::filesystem::path(std::getenv("ORBILO_STORAGE_DIR"))) {
            GTEST_SKIP() << "the storage directory is not a test folder";
        }
    }
    void TearDown() override {
        // Destroying the table makes the next getTable() start over. Removing a file that does not
        // exist is no error, so tests that never saved pass here too.
        DataCache::instance().destroyTable(ConfigTable::NAME);
        std::filesystem::remove(platform::fs::storageDirectory() / "cfg.data");
    }
};

TEST_F(ConfigTableTest, GetConfigKeepsExactlyOneEmptyRecord) {
    auto* table = DataCache::instance().getTable<ConfigTable>(ConfigTable::NAME);
    ASSERT_NE(table, nullptr);
    // The table starts empty; the record appears with the first getConfig().
    EXPECT_EQ(table->length(), 0u);
    auto config = table->getConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->currentCourseID, 0);
    EXPECT_FALSE(config->userChecked);
    EXPECT_EQ(config->lastCourseID, 0);
    EXPECT_EQ(config->lastTopicID, 0);
    EXPECT_EQ(config->lastVideoID, "");

    config->currentCourseID = 31;
    // The same object comes back, so a change made through config needs no write to the table, and
    // no second record is added.
    EXPECT_EQ(table->getConfig(), config);
    EXPECT_EQ(table->length(), 1u);
    EXPECT_EQ(DataCache::instance().getTable<ConfigTable>("cfg")->getConfig()->currentCourseID, 31);
    EXPECT_FALSE(std::filesystem::exists(platform::fs::storageDirectory() / "cfg.data")) << "never saved";
}

TEST_F(ConfigTableTest, ReadsAnExistingFileAndItsFieldNames) {
    auto stored = std::make_shared<ConfigData>();
    stored->currentCourseID = 12;
    stored->userChecked = true;
    stored->lastCourseID = 3;
    stored->lastTopicID = 4;
    stored->lastVideoID = "v-5";
    // Parsed as ordered JSON, so the order of the fields counts and the spacing does not.
    const auto written =
        nlohmann::ordered_json::parse(RecordSerializer::writeList(RecordClass::of<ConfigData>(), {stored}));
    EXPECT_EQ(written, nlohmann::ordered_json::parse(R"({"@list":"app.data::ConfigData","items":[
        {"@class":"app.data::ConfigData","currentCourseID":12,"userChecked":true,"lastCourseID":3,
         "lastTopicID":4,"lastVideoID":"v-5"}]})"));

    TableFile file("cfg", RecordClass::of<ConfigData>());
    // The file has to be there before the table is first asked for, as the record is then read
    // from it. Getting another object than stored shows that the values came through the file.
    ASSERT_TRUE(file.writeRecords({stored}));
    auto config = DataCache::instance().getTable<ConfigTable>("cfg")->getConfig();
    EXPECT_NE(config, stored);
    EXPECT_EQ(config->currentCourseID, 12);
    EXPECT_TRUE(config->userChecked);
    EXPECT_EQ(config->lastVideoID, "v-5");
}

}  // namespace
