/*
 * Exercises CacheTable, an ordered list of shared records that can be saved to a file and loaded
 * again. The fixture fills a table with five records whose IDs are 0 to 4, and most tests change
 * the list and compare the IDs left over. Ownership is part of the contract: erase and destroy
 * call each record's own destruction once, which is visible because the tests still hold the
 * records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/data/cache/CacheTable.h"
#include "orvex/data/cache/SampleRecords.h"
#include "orvex/data/cache/TempFolder.h"

namespace {

using orvex::data::cache::CacheTable;
using orvex::data::cache::RecordClass;

class CacheTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i) table.push(tests::sample(i, "record"));
    }

    // The cast is unchecked, so this is valid only while the table holds SampleRecord objects or
    // subclasses.
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const auto& record : table.datas()) out.push_back(static_cast<tests::SampleRecord&>(*record).ID);
        return out;
    }
    // Null gives -1, as does a record whose ID is -1; tests that must tell them apart compare with
    // nullptr.
    static int idOf(const CacheTable::Record& record) {
        return record ? static_cast<tests::SampleRecord&>(*record).ID : -1;
    }

    // Declared before table because the table's initializer uses its path; being destroyed in
    // reverse order, the folder also outlives the table.
    tests::TempFolder folder;
    CacheTable table{"list", RecordClass::of<tests::SampleRecord>(), folder.path()};
};

TEST_F(CacheTableTest, EndsOfTheList) {
    // push and unshift return the new length: five records become six, then seven.
    EXPECT_EQ(table.push(tests::sample(5, "")), 6u);
    EXPECT_EQ(table.unshift(tests::sample(-1, "")), 7u);
    EXPECT_EQ(ids(), (std::vector<int>{-1, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(idOf(table.pop()), 5);
    EXPECT_EQ(idOf(table.shift()), -1);
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4}));

    table.splice(0, 5);
    EXPECT_EQ(table.length(), 0u);
    // Taking from an empty table gives null at either end.
    EXPECT_EQ(table.pop(), nullptr);
    EXPECT_EQ(table.shift(), nullptr);
}

struct SpliceCase {
    std::ptrdiff_t from;
    std::ptrdiff_t count;
    std::vector<int> removed;
    std::vector<int> kept;
};

// Joins the fixture with a parameter, so each case starts from a fresh table of IDs 0 to 4.
class CacheTableSplice : public CacheTableTest, public ::testing::WithParamInterface<SpliceCase> {};

TEST_P(CacheTableSplice, RemovesAndReturnsTheRun) {
    const SpliceCase& c = GetParam();
    std::vector<int> removed;
    for (const auto& record : table.splice(c.from, c.count)) removed.push_back(idOf(record));
    EXPECT_EQ(removed, c.removed);
    EXPECT_EQ(ids(), c.kept);
}

// A negative start counts from the end: -2 of five means position 3, and -9 is held at 0. A count
// past the end is cut, so 3 with 10 removes two records; a start at the length, or a count of zero
// or less, removes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CacheTableSplice,
    ::testing::Values(SpliceCase{1, 1, {1}, {0, 2, 3, 4}}, SpliceCase{1, 3, {1, 2, 3}, {0, 4}},
                      SpliceCase{3, 10, {3, 4}, {0, 1, 2}}, SpliceCase{-2, 1, {3}, {0, 1, 2, 4}},
                      SpliceCase{-9, 1, {0}, {1, 2, 3, 4}}, SpliceCase{5, 1, {}, {0, 1, 2, 3, 4}},
                      SpliceCase{2, 0, {}, {0, 1, 2, 3, 4}}, SpliceCase{2, -1, {}, {0, 1, 2, 3, 4}}));

TEST_F(CacheTableTest, InsertGoesBeforeThePosition) {
    // Each insert sees the list left by the one before. Position 99 lies past the end and appends;
    // then -1 means before the last record, so -1 lands just ahead of 99.
    table.insert(2, tests::sample(20, ""));
    table.insert(0, tests::sample(10, ""));
    table.insert(99, tests::sample(99, ""));
    table.insert(-1, tests::sample(-1, ""));
    EXPECT_EQ(ids(), (std::vector<int>{10, 0, 1, 20, 2, 3, 4, -1, 99}));
}

TEST_F(CacheTableTest, SortUsesTheComparisonAndKeepsEqualsInOrder) {
    // Gives the IDs 0 to 4 the scores 0, 1, 0, 1, 0.
    for (int i = 0; i < 5; ++i) table.at<tests::SampleRecord>(static_cast<std::size_t>(i))->score = i % 2;
    // A positive result puts b first, so higher scores lead: 1 and 3, then 0, 2 and 4, each group
    // in its earlier order.
    table.sort([](const CacheTable::Record& a, const CacheTable::Record& b) {
        double d = static_cast<tests::SampleRecord&>(*b).score - static_cast<tests::SampleRecord&>(*a).score;
        return d < 0 ? -1 : d > 0 ? 1 : 0;
    });
    EXPECT_EQ(ids(), (std::vector<int>{1, 3, 0, 2, 4}));
    // Reverses in place and returns the table's own list, not a copy.
    EXPECT_EQ(&table.reverse(), &table.datas());
    EXPECT_EQ(ids(), (std::vector<int>{4, 2, 0, 3, 1}));
}

TEST_F(CacheTableTest, IndexOfFindsThatVeryObject) {
    auto twin = tests::sample(2, "record");
    EXPECT_EQ(table.indexOf(twin), -1) << "an equal record is not the record";
    auto second = table.datas()[1];
    // The same record now stands at positions 1 and 5, which separates the search from the front
    // from the one from the back.
    table.push(second);
    EXPECT_EQ(table.indexOf(second), 1);
    EXPECT_EQ(table.lastIndexOf(second), 5);
    EXPECT_EQ(table.lastIndexOf(twin), -1);
}

TEST_F(CacheTableTest, EraseDestroysEveryRecordThenEmpties) {
    // Shares ownership, so the records outlive erase and their counters can still be read.
    std::vector<std::shared_ptr<tests::SampleRecord>> held;
    for (std::size_t i = 0; i < table.length(); ++i) held.push_back(table.at<tests::SampleRecord>(i));
    table.erase();
    EXPECT_EQ(table.length(), 0u);
    for (const auto& record : held) EXPECT_EQ(record->destroyed, 1);
}

TEST_F(CacheTableTest, LoadReplacesTheRecordsWithTheFilesOnes) {
    ASSERT_TRUE(table.save());
    // Leaves 3, 4 and 7 in memory; the result 0 to 4 shows that load discards them and does not
    // merge.
    table.splice(0, 3);
    table.push(tests::sample(7, ""));
    table.load();
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2, 3, 4}));

    CacheTable fresh("absent", RecordClass::of<tests::SampleRecord>(), folder.path());
    fresh.push(tests::sample(1, ""));
    fresh.load();
    EXPECT_EQ(fresh.length(), 0u) << "no file loads an empty list";
}

TEST_F(CacheTableTest, DestroyedTableHoldsNothingAndWritesNothing) {
    auto first = table.at<tests::SampleRecord>(0);
    table.destroy();
    EXPECT_EQ(table.length(), 0u);
    EXPECT_EQ(first->destroyed, 1);
    EXPECT_TRUE(table.filePath().empty());
    // The path is cleared by destroy, so save has no target and reports false.
    EXPECT_FALSE(table.save());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "list.data"));
}

TEST(CacheTableRecords, AcceptsSubclassesOfItsRecordClassOnly) {
    tests::TempFolder folder;
    CacheTable table("typed", RecordClass::of<tests::SampleRecord>(), folder.path());
    EXPECT_EQ(table.push(std::make_shared<tests::SampleChild>()), 1u);
    // at checks the type asked for as well as the index: the wrong class gives null, and so does
    // position 1 in a table of one.
    EXPECT_NE(table.at<tests::SampleChild>(0), nullptr);
    EXPECT_EQ(table.at<tests::OtherRecord>(0), nullptr);
    EXPECT_EQ(table.at<tests::SampleRecord>(1), nullptr);
}

}  // namespace
