/*
 * Checks the lifetime, the key and the clean-up of cached JSON answers. cache stores an answer
 * under token, method and parameter text, or replaces the data of the record already there; search
 * returns a record while it is young enough. Records that are too old stay in the list until a new
 * key is cached, which sweeps them out. The tests move a virtual clock with advance, so they can
 * meet the age limit to the millisecond.
 */
#include "orvex/data/provider/data/JSONTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvex/data/provider/StorageSandbox.h"
#include "platform/loop/Loop.h"

namespace {

using orvex::data::provider::data::JSONData;
using orvex::data::provider::data::JSONTable;

std::shared_ptr<const nlohmann::ordered_json> answer(int value) {
    return std::make_shared<const nlohmann::ordered_json>(
        nlohmann::ordered_json{{"State", 1}, {"Data", value}});
}

class JSONTableTest : public ::testing::Test {
protected:
    std::shared_ptr<JSONData> at(std::size_t i) { return table.at<JSONData>(i); }

    // Declared before table, so the temporary storage directory is in place when the table is
    // built and is removed after the table is gone.
    orvex_test::StorageSandbox storage;
    platform::Loop loop{platform::ClockKind::Virtual};
    JSONTable table{"jos-table-test"};
};

TEST_F(JSONTableTest, ARecordIsServedForExactlyItsLifetime) {
    loop.advance(5000);  // records are timed from the loop's clock, not from zero
    table.cache("", "Course/GetCourse", "{}", answer(1));
    // An age equal to the limit still counts as live; the record is lost with the next
    // millisecond.
    loop.advance(JSONData::LIFETIME_MS);
    ASSERT_NE(table.search("", "Course/GetCourse", "{}"), nullptr) << "hit at 1,200,000 ms";
    EXPECT_EQ((*table.search("", "Course/GetCourse", "{}")->data)["Data"], 1);
    loop.advance(1);
    EXPECT_EQ(table.search("", "Course/GetCourse", "{}"), nullptr) << "miss at 1,200,001 ms";
}

TEST_F(JSONTableTest, TheKeyIsTokenMethodAndParameterTextCompareExactly) {
    table.cache("Bearer a", "M", R"({"a":1})", answer(1));
    EXPECT_NE(table.search("Bearer a", "M", R"({"a":1})"), nullptr);
    EXPECT_EQ(table.search("", "M", R"({"a":1})"), nullptr) << "another login's answer";
    EXPECT_EQ(table.search("Bearer b", "M", R"({"a":1})"), nullptr);
    EXPECT_EQ(table.search("Bearer a", "N", R"({"a":1})"), nullptr);
    EXPECT_EQ(table.search("Bearer a", "M", R"({"a": 1})"), nullptr) << "equal JSON, other text";
}

TEST_F(JSONTableTest, ANewAnswerReplacesTheDataInPlaceAndKeepsTheTime) {
    table.cache("", "M", "{}", answer(1));
    const auto created = at(0)->time;
    loop.advance(1000);
    table.cache("", "M", "{}", answer(2));
    ASSERT_EQ(table.length(), 1u);
    EXPECT_EQ((*at(0)->data)["Data"], 2);
    EXPECT_EQ(at(0)->time, created);
}

TEST_F(JSONTableTest, AStaleRecordOnlyAbsorbsAnswersUntilASweepRemovesIt) {
    table.cache("", "M", "{}", answer(1));
    loop.advance(JSONData::LIFETIME_MS + 1);
    // The key still matches, so the data is replaced in place, no sweep runs and the old time
    // stays.
    table.cache("", "M", "{}", answer(2));
    EXPECT_EQ(table.length(), 1u);
    EXPECT_EQ(table.search("", "M", "{}"), nullptr) << "refreshing does not renew";

    table.cache("", "Other", "{}", answer(3));  // a new key sweeps
    ASSERT_EQ(table.length(), 1u);
    EXPECT_EQ(at(0)->method, "Other");

    table.cache("", "M", "{}", answer(4));
    ASSERT_NE(table.search("", "M", "{}"), nullptr);
    EXPECT_EQ((*table.search("", "M", "{}")->data)["Data"], 4);
}

TEST_F(JSONTableTest, TheSweepFillsEachGapWithTheLastRecord) {
    table.cache("", "A", "{}", answer(1));
    loop.advance(JSONData::LIFETIME_MS);
    table.cache("", "B", "{}", answer(2));
    table.cache("", "C", "{}", answer(3));
    // Holding the pointer keeps the record object alive after the table lets go of it, so its
    // emptied fields can be read.
    const auto stale = at(0);
    loop.advance(1);  // only A has timed out
    // A is 1,200,001 ms old, B and C 1 ms. The sweep moves the last record, C, into A's place,
    // giving C, B, and then D is appended.
    table.cache("", "D", "{}", answer(4));
    ASSERT_EQ(table.length(), 3u);
    EXPECT_EQ(at(0)->method, "C");
    EXPECT_EQ(at(1)->method, "B");
    EXPECT_EQ(at(2)->method, "D");
    EXPECT_EQ(stale->data, nullptr) << "a swept record is destroyed";
    EXPECT_TRUE(stale->parameter.empty());
}

TEST_F(JSONTableTest, ASweepThatFindsTheLastRecordTimedOutShortensTheList) {
    loop.advance(JSONData::LIFETIME_MS + 100);
    table.cache("", "A", "{}", answer(1));
    // After earlier sweeps the last record need not be the newest.
    auto old = std::make_shared<JSONData>();
    old->load("", "B", "{}", answer(2));
    old->time = 0;
    table.push(old);
    // B sits at the end with time 0, so it is over the limit while A is new. No later record
    // exists to fill the gap, so B is just dropped and C follows A.
    table.cache("", "C", "{}", answer(3));
    ASSERT_EQ(table.length(), 2u);
    EXPECT_EQ(at(0)->method, "A");
    EXPECT_EQ(at(1)->method, "C");
}

TEST_F(JSONTableTest, SearchTakesTheFirstLiveRecordInListOrder) {
    table.cache("", "M", "{}", answer(1));
    // A second record of the same key can only come from outside cache(); search must
    // still pick the first.
    auto second = std::make_shared<JSONData>();
    second->load("", "M", "{}", answer(2));
    table.push(second);
    EXPECT_EQ((*table.search("", "M", "{}")->data)["Data"], 1);
}

}  // namespace
