/*
 * Checks the list of a course's topics as read from JSON, and the videos attached to it.
 * parseTopics() replaces the rows; a topic's video list is filled separately from play XML, and
 * only then can the topic be found by one of its videos. The current topic and video are kept as
 * objects of their own, so they outlast the rows they came from until destroy().
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "orvex/data/cache/TempFolder.h"
#include "pages/theater/data/TopicTable.h"
#include "pages/theater/data/VideoPlayXml.h"

namespace lesson_data_test {
namespace {

using pages::theater::data::TopicTable;
using pages::theater::data::VideoPlayXml;
using Json = nlohmann::ordered_json;

// Covers the odd cases in one list: a number given as text, a total time of 0 and a repeated
// TopicID.
Json topicList() {
    return Json::parse(R"([
        {"TopicID": 7, "TopicName": "Unit 1$Lesson 1", "TopicStudiedTime": 30, "TopicTotalTime": 600},
        {"TopicID": 8, "TopicName": "Unit 1$Lesson 2", "TopicStudiedTime": "45", "TopicTotalTime": 0},
        {"TopicID": 7, "TopicName": "duplicate", "TopicStudiedTime": 0, "TopicTotalTime": 1}
    ])");
}

VideoPlayXml playXml(const char* text) {
    auto xml = VideoPlayXml::parse(text);
    EXPECT_TRUE(xml.has_value()) << text;
    return *xml;
}

class TopicTableTest : public ::testing::Test {
protected:
    tests::TempFolder folder;
    TopicTable table{TopicTable::NAME, folder.path()};
};

TEST_F(TopicTableTest, ParseTopicsKeepsServerOrderAndFindsTheFirstOfAnID) {
    table.parseTopics(topicList());
    ASSERT_EQ(table.length(), 3u);
    auto first = table.findTopic(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Unit 1$Lesson 1");
    EXPECT_EQ(first->studyTime, 30);
    EXPECT_EQ(first->totalTime, 600);
    EXPECT_TRUE(first->isPlayable());
    EXPECT_EQ(table.getFirstTopic(), first);

    auto second = table.findTopic(8);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->studyTime, 45);  // a numeric text reads as its number
    // Total time 0 makes topic 8 unplayable, while topic 7 with 600 is playable.
    EXPECT_FALSE(second->isPlayable());
    EXPECT_TRUE(table.hasTopic(8));
    EXPECT_FALSE(table.hasTopic(9));
    EXPECT_EQ(table.findTopic(9), nullptr);
}

TEST_F(TopicTableTest, EmptyOrMissingListsLeaveAnEmptyTable) {
    for (const Json& topics : {Json::array(), Json(), Json::object(), Json("text")}) {
        // Filled first, so that a parse which left old rows in place would be caught.
        table.parseTopics(topicList());
        table.parseTopics(topics);
        EXPECT_EQ(table.length(), 0u) << topics.dump();
        EXPECT_EQ(table.getFirstTopic(), nullptr);
    }
}

TEST_F(TopicTableTest, EntriesWithWrongTypesReadAsZeroAndEmpty) {
    // The text x reads as 0, null as an empty name and 12.9 as 12. The bare 5 is no object, yet it
    // still takes a row, hence a length of 2.
    table.parseTopics(Json::parse(R"([{"TopicID": "x", "TopicName": null, "TopicTotalTime": 12.9}, 5])"));
    ASSERT_EQ(table.length(), 2u);
    auto topic = table.getFirstTopic();
    EXPECT_EQ(topic->ID, 0);
    EXPECT_EQ(topic->name, "");
    EXPECT_EQ(topic->totalTime, 12);
}

TEST_F(TopicTableTest, VideosAreFoundOnlyInTopicsWhoseListWasRead) {
    table.parseTopics(topicList());
    EXPECT_FALSE(table.isTopicExpanded(7));
    EXPECT_EQ(table.findTopicByVideo("v1"), nullptr);

    // The temporary XML lives until the end of this statement, so its movies are still there while
    // parseVideos() reads them.
    table.findTopic(8)->videos->parseVideos(playXml(R"(<x><movie id="v1"/><movie id="v2"/></x>)").movies());
    EXPECT_EQ(table.findTopicByVideo("v2"), table.findTopic(8));
    EXPECT_EQ(table.findTopicByVideo("v3"), nullptr);
    EXPECT_TRUE(table.isTopicExpanded(8));
    EXPECT_FALSE(table.isTopicExpanded(7));
    EXPECT_FALSE(table.isTopicExpanded(99));

    // An empty list puts the topic back to not expanded.
    table.findTopic(8)->videos->parseVideos({});
    EXPECT_FALSE(table.isTopicExpanded(8));
}

TEST_F(TopicTableTest, CurrentTopicAndVideoStayReadableAfterTheirRecordsAreReplaced) {
    table.parseTopics(topicList());
    auto topic = table.findTopic(7);
    topic->videos->parseVideos(playXml(R"(<x><movie id="v1" name="Part A"/></x>)").movies());
    table.setCurrentTopic(topic);
    table.setCurrentVideo(topic->videos->getFirstVideo());
    // Drops the test's own reference, so that the table must keep the old topic alive by itself.
    topic.reset();

    table.parseTopics(topicList());
    ASSERT_NE(table.getCurrentTopic(), nullptr);
    EXPECT_EQ(table.getCurrentTopic()->ID, 7);
    EXPECT_NE(table.getCurrentTopic(), table.findTopic(7));  // the old object, not the new record
    ASSERT_NE(table.getCurrentVideo(), nullptr);
    EXPECT_EQ(table.getCurrentVideo()->ID, "v1");
    EXPECT_EQ(table.getCurrentVideo()->name, "Part A");

    table.destroy();
    EXPECT_EQ(table.getCurrentTopic(), nullptr);
    EXPECT_EQ(table.getCurrentVideo(), nullptr);
    EXPECT_EQ(table.length(), 0u);
}

}  // namespace
}  // namespace lesson_data_test
