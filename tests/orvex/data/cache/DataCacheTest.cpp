/*
 * Checks the process-wide DataCache, which keeps open tables by name. getTable creates a table on
 * first request, with its file's records already loaded, and later returns the same one;
 * destroyTable closes it but leaves the file. As the instance outlives each test, the fixture must
 * close the tables and delete the saved file, or one test would see another's state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "orvex/data/cache/DataCache.h"
#include "orvex/data/cache/SampleRecords.h"
#include "orvex/data/cache/TempFolder.h"
#include "orvex/data/cache/TraceCapture.h"

namespace {

using orvex::data::cache::CacheTable;
using orvex::data::cache::DataCache;
using orvex::data::cache::RecordClass;
using orvex::data::cache::TableClass;

// A local static is built on first use and shared by the tables of this test program, so a
// reopened table finds the file saved before.
tests::TempFolder& tableFolder() {
    static tests::TempFolder folder;
    return folder;
}

// Table classes take only their name; these keep their files in the test's folder.
struct SampleTable : CacheTable {
    explicit SampleTable(const std::string& name)
        : CacheTable(name, RecordClass::of<tests::SampleRecord>(), tableFolder().path()) {}
};

struct OtherTable : CacheTable {
    explicit OtherTable(const std::string& name)
        : CacheTable(name, RecordClass::of<tests::OtherRecord>(), tableFolder().path()) {}
};

class DataCacheTest : public ::testing::Test {
protected:
    // Destroying a name that is not open just returns false, and removing a missing file is no
    // error, so the cleanup suits every test in the fixture.
    void TearDown() override {
        for (const char* name : {"first", "second", "reads"}) cache.destroyTable(name);
        std::filesystem::remove(tableFolder().path() / "reads.data");
    }

    DataCache& cache = DataCache::instance();
};

TEST_F(DataCacheTest, GetTableOpensOnceAndIgnoresTheClassAfterwards) {
    EXPECT_FALSE(cache.hasTable("first"));
    CacheTable* opened = cache.getTable("first", TableClass::of<SampleTable>());
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(dynamic_cast<SampleTable*>(opened), nullptr);
    EXPECT_EQ(opened->name(), "first");
    EXPECT_TRUE(cache.hasTable("first"));

    // Once the name is open the class argument has no effect, even when it differs or is empty.
    EXPECT_EQ(cache.getTable("first", TableClass::of<OtherTable>()), opened);
    EXPECT_EQ(cache.getTable("first", TableClass()), opened);
    EXPECT_EQ(cache.getTable<SampleTable>("first"), opened);
    // The typed form still checks the result, so the table stays open but this caller gets null.
    EXPECT_EQ(cache.getTable<OtherTable>("first"), nullptr) << "open as another class";
    EXPECT_EQ(&DataCache::instance(), &cache);
}

TEST_F(DataCacheTest, NotOpenTableWithoutClassIsNullWithATrace) {
    // Must exist before the call, to catch the single line it traces.
    tests::TraceCapture traces;
    EXPECT_EQ(cache.getTable("second", TableClass()), nullptr);
    EXPECT_FALSE(cache.hasTable("second"));
    EXPECT_EQ(traces.lines().size(), 1u);
}

TEST_F(DataCacheTest, DestroyTableDropsRecordsButNotTheFile) {
    auto* table = cache.getTable<SampleTable>("reads");
    // Kept here so that its destroyed counter can be read after the table has let it go.
    auto record = tests::sample(8, "eight");
    table->push(record);
    ASSERT_TRUE(table->save());

    EXPECT_TRUE(cache.destroyTable("reads"));
    EXPECT_EQ(record->destroyed, 1);
    EXPECT_FALSE(cache.hasTable("reads"));
    // A second call finds no open table and says so.
    EXPECT_FALSE(cache.destroyTable("reads"));
    EXPECT_TRUE(std::filesystem::exists(tableFolder().path() / "reads.data"));

    // Opening it again reads the file.
    auto* again = cache.getTable<SampleTable>("reads");
    // Nothing here calls load: opening the table has already read the record back.
    ASSERT_EQ(again->length(), 1u);
    EXPECT_EQ(again->at<tests::SampleRecord>(0)->name, "eight");
}

TEST_F(DataCacheTest, DestroyTableOfANameNeverOpenedIsFalse) {
    EXPECT_FALSE(cache.destroyTable("never"));
}

}  // namespace
