// The chapter list against a lesson server on 127.0.0.1: the topic tree and its rows,
// unfolding and folding, the section and challenge rows, and the markers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/theater/chapter/ChapterBed.h"
#include "pages/theater/chapter/table/Topic.h"
#include "pages/theater/data/VideoData.h"

namespace {

using chapter_test::ChapterBed;
using chapter_test::Json;
using chapter_test::topic;
using Strings = std::vector<std::string>;

// The durations test the length text: 61.9 seconds is cut to 00:01:01 and 1830 is 00:30:30. The
// interval between the movies yields no row, so unfolding adds two sections and one challenge.
constexpr const char* TWO_MOVIES = R"(<topic status="0">
    <movie id="a1" name="第一段" duration="61.9" url1="l1" url2="m1" url3="h1"/>
    <interval/>
    <movie id="a2" name="第二段" duration="1830" url1="l2" url2="m2" url3="h2"/></topic>)";

class ChapterTableTest : public ::testing::Test {
protected:
    // The index counts the rows as they stand at the moment of the click, so it shifts after each
    // unfolding or folding. Settling lets the answer arrive and the rows change before the caller
    // looks at them.
    void clickRow(int i) {
        ASSERT_NE(bed.row(i), nullptr) << "row " << i << " exists";
        bed.clickOn(bed.row(i)->findChild("background"));
        ASSERT_TRUE(bed.settle());
    }
    // Positions are cut to whole numbers and turned into text, so a whole column can be compared
    // in one assertion.
    Strings ys() const {
        Strings out;
        for (int i = 0; i < bed.table()->numberObjects(); ++i) out.push_back(std::to_string(int(bed.rowY(i))));
        return out;
    }

    ChapterBed bed;
};

// One case: topic names in server order, and the list expected from them in the format of
// ChapterBed::rows().
struct Tree {
    const char* what;
    std::vector<std::string> names;
    Strings rows;
};

// Each level indents by 23, so "U$V$W$w" gives folders at 23, 46 and 69 and the topic at 92. In
// "A$x", "B$y", "A$z" the third name joins the existing folder A, which puts z ahead of B.
TEST_F(ChapterTableTest, FoldersComeFromDollarNamesAndKeepThePlaceOfTheirFirstTopic) {
    const std::vector<Tree> cases = {
        {"folders", {"A$x", "B$y", "A$z"}, {"folder 23 A", "topic 46 x", "topic 46 z", "folder 23 B", "topic 46 y"}},
        {"no folder", {"Solo"}, {"topic 23 Solo"}},
        {"same name twice: two topics", {"T", "T"}, {"topic 23 T", "topic 23 T"}},
        {"a folder named like an earlier topic goes below it", {"T", "T$u"}, {"topic 23 T", "topic 46 u"}},
        {"a topic named like a folder stands beside it", {"F$a", "F"}, {"folder 23 F", "topic 46 a", "topic 23 F"}},
        {"deep", {"U$V$W$w"}, {"folder 23 U", "folder 46 V", "folder 69 W", "topic 92 w"}},
        {"empty segments", {"$a", "b$"}, {"folder 23 ", "topic 46 a", "folder 23 b", "topic 46 "}},
        {"no topic", {}, {}},
    };
    int course = 100;
    for (const Tree& c : cases) {
        SCOPED_TRACE(c.what);
        Json list = Json::array();
        int id = 1;
        // Ids differ even where names repeat, which is what keeps the two topics called "T" apart.
        for (const auto& name : c.names) list.push_back(topic(id++, name));
        bed.setTopics(list);
        bed.setCourse(++course);  // another course: not the cached answers
        bed.open();
        EXPECT_EQ(bed.rows(), c.rows);
    }
    // Eight cases counted up from 100 end at 108, so the last one did reach the server and was not
    // answered from the cache.
    EXPECT_EQ(bed.requests("GetCourseTopic").back(), R"({"CourseId":108})");
}

TEST_F(ChapterTableTest, RowsStackBelowTheSummaryAndAreMadeWhenNearTheView) {
    Json list = Json::array();
    for (int i = 1; i <= 40; ++i) list.push_back(topic(i, "第" + std::to_string(i) + "课"));
    bed.setTopics(list);
    bed.open();
    ASSERT_EQ(bed.table()->numberObjects(), 40);
    int made = 0;
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(bed.rowY(i), 320 + 70 * i);
        // Adds 1 for each row that has an element. The limit is 860 + 860 / 3, about 1146: row 11
        // starts at 320 + 770 = 1090 and is made, row 12 starts at 1160 and is not.
        made += bed.row(i) != nullptr;
    }
    // The 860-high view reaches a third of itself further: rows starting above 1146.
    EXPECT_EQ(made, 12);
    EXPECT_NE(bed.row(11), nullptr);
    EXPECT_EQ(bed.row(12), nullptr);
    EXPECT_EQ(bed.row(3)->y(), 320 + 210);
}

TEST_F(ChapterTableTest, TopicRowTextsAndMarkers) {
    // The times cover three cases: 915 of 1830 is exactly 50%, 58 of 59 is 98.3% and is cut to 98,
    // and a total of 0 marks a topic still being made, which shows 0%.
    bed.setTopics(Json::array({topic(11, "Solo", 1830, 915), topic(12, "U$Soon", 0, 0), topic(13, "U$Third", 59, 58)}));
    bed.open();
    ASSERT_EQ(bed.rows(), (Strings{"topic 23 Solo", "folder 23 U", "topic 46 Soon", "topic 46 Third"}));

    auto* solo = bed.row(0);
    EXPECT_EQ(bed.label(0, "extension"), "时长 00:30:30  |  目标 50%");
    EXPECT_EQ(bed.label(0, "name"), "Solo");
    // A topic's name stands 20 to the right of the row's x of 23, leaving that place for the plus
    // or playing marker. A folder has no such gap, and its name starts at 23 itself.
    EXPECT_EQ(solo->findChild("name")->x(), 43);
    EXPECT_EQ(solo->findChild("plus")->x(), 23);
    EXPECT_EQ(solo->findChild("playing"), nullptr) << "no current video";
    // The button is taken by its name if the row has such a child, otherwise through the "ratio"
    // element inside it.
    auto* copy = solo->findChild("copy") ? solo->findChild("copy") : solo->findChildDeeply("ratio")->parentElement();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getProperty("id"), "11");
    EXPECT_EQ(copy->getProperty("path"), "数学$Solo");
    EXPECT_EQ(copy->getProperty("picture"), "http://pictures/c5.png");
    EXPECT_EQ(solo->findChild("make"), nullptr);

    EXPECT_EQ(bed.label(1, "name"), "U");
    EXPECT_EQ(bed.row(1)->findChild("name")->x(), 23);

    EXPECT_EQ(bed.label(2, "extension"), "时长 00:00:00  |  目标 0%");
    EXPECT_NE(bed.row(2)->findChild("make"), nullptr);
    EXPECT_EQ(bed.row(2)->findChildDeeply("ratio"), nullptr) << "no copy button while being made";
    EXPECT_EQ(bed.label(3, "extension"), "时长 00:00:59  |  目标 98%") << "truncated";
}

TEST_F(ChapterTableTest, UnfoldingAndFoldingMoveTheRowsBelowBy70ARow) {
    // The third topic has a total time of 0, so its row is one that must not unfold.
    bed.setTopics(Json::array({topic(11, "Solo"), topic(12, "U$Next"), topic(13, "U$Soon", 0)}));
    bed.setPlayXml(11, TWO_MOVIES);
    bed.setPlayXml(12, "<topic/>");
    bed.open();
    bed.openPanel();
    ASSERT_EQ(ys(), (Strings{"320", "390", "460", "530"}));

    clickRow(0);
    EXPECT_EQ(bed.requests("GetVideoPlayXml"), Strings{R"({"CourseID":5,"TopicID":11})"});
    EXPECT_EQ(bed.rows(), (Strings{"topic 23 Solo", "section 43 a1", "section 43 a2", "challenge 43 11", "folder 23 U",
                                   "topic 46 Next", "topic 46 Soon"}));
    // Three rows go in below the first, so the folder moves from 390 to 390 + 3 * 70 = 600.
    EXPECT_EQ(ys(), (Strings{"320", "390", "460", "530", "600", "670", "740"}));
    EXPECT_EQ(bed.row(4)->y(), 600) << "made rows move with their clips";
    // The section rows: name at the section's x, length, play button.
    EXPECT_EQ(bed.label(1, "name"), "第一段");
    EXPECT_EQ(bed.row(1)->findChild("name")->x(), 43);
    EXPECT_EQ(bed.label(1, "extension"), "时长 00:01:01");
    EXPECT_EQ(bed.label(2, "extension"), "时长 00:30:30");
    EXPECT_NE(bed.row(1)->findChild("play"), nullptr);
    EXPECT_EQ(bed.label(3, "name"), "课后挑战");
    EXPECT_EQ(bed.label(3, "extension"), "共5题");
    EXPECT_EQ(bed.row(3)->findChild("name")->x(), 43);
    // The topic's videos are in "tpc" now.
    ASSERT_NE(bed.topics().findTopic(11), nullptr);
    EXPECT_EQ(bed.topics().findTopic(11)->videos->countVideos(), 2);

    // A topic without movies unfolds into its challenge row only; a topic being made not at all.
    clickRow(5);
    clickRow(7);
    EXPECT_EQ(bed.rows(), (Strings{"topic 23 Solo", "section 43 a1", "section 43 a2", "challenge 43 11", "folder 23 U",
                                   "topic 46 Next", "challenge 66 12", "topic 46 Soon"}));
    EXPECT_EQ(bed.requests("GetVideoPlayXml").size(), 2u) << "the row being made asked nothing";

    // Folding removes that topic's rows only; the rows below move up by 70 per row.
    clickRow(0);
    EXPECT_EQ(bed.rows(), (Strings{"topic 23 Solo", "folder 23 U", "topic 46 Next", "challenge 66 12", "topic 46 Soon"}));
    EXPECT_EQ(ys(), (Strings{"320", "390", "460", "530", "600"}));
    // Folding works on the rows already present and asks the server nothing.
    EXPECT_EQ(bed.requests("GetVideoPlayXml").size(), 2u);

    // Unfolding again asks again (the cache answers) and inserts the same rows.
    clickRow(0);
    EXPECT_EQ(bed.table()->numberObjects(), 8);
}

TEST_F(ChapterTableTest, SectionRowPlaysItsVideoAndTheChallengeRowOpensTheChallenge) {
    bed.setTopics(Json::array({topic(11, "Solo"), topic(12, "Other")}));
    bed.setPlayXml(11, TWO_MOVIES);
    bed.open();
    bed.listen({"thtr1", "exer1", "plyt1"});
    bed.openPanel();
    clickRow(0);
    // Makes the other topic current first, so that finding 11 afterwards proves the play button
    // changed it. Clearing heard then drops the event from opening the panel.
    bed.topics().setCurrentTopic(bed.topics().findTopic(12));
    bed.heard.clear();

    bed.clickOn(bed.row(2)->findChild("play"));
    // The panel hears the request on its way up and starts closing before the stage hears it.
    EXPECT_EQ(bed.heard, (Strings{"plyt1", "thtr1 a2"}));
    EXPECT_EQ(bed.topics().getCurrentTopic()->ID, 11);
    bed.frames(21);
    EXPECT_EQ(bed.chapter()->status(), -1);
    EXPECT_EQ(bed.chapter()->x(), -900);

    // Playing the section closed the panel, so it has to be opened again before the challenge row
    // can be clicked.
    bed.openPanel();
    bed.heard.clear();
    bed.clickOn(bed.row(3)->findChild("background"));
    EXPECT_EQ(bed.heard, (Strings{"plyt1", "exer1 11"}));
}

TEST_F(ChapterTableTest, MarkersFollowThePlayingVideo) {
    bed.setTopics(Json::array({topic(11, "Solo"), topic(12, "Other")}));
    bed.setPlayXml(11, TWO_MOVIES);
    bed.open();
    bed.openPanel();
    clickRow(0);
    auto& tpc = bed.topics();
    // These pointers stay usable to the end of the test, because folding the first topic removes
    // only its own rows, and the second topic's row merely moves.
    auto* solo = bed.row(0);
    auto* other = bed.row(4);
    ASSERT_NE(other, nullptr);

    // The table is changed before the event goes out, because the rows take the current topic and
    // video from it when they update. A topic row swaps its plus for the playing marker at the
    // same x, while a section row only gains or loses a marker.
    tpc.setCurrentTopic(tpc.findTopic(11));
    tpc.setCurrentVideo(tpc.findTopic(11)->videos->findVideo("a2"));
    bed.sendFromDocument("thtr2", "a2");
    EXPECT_EQ(solo->findChild("plus"), nullptr);
    ASSERT_NE(solo->findChild("playing"), nullptr);
    EXPECT_EQ(solo->findChild("playing")->x(), 23);
    EXPECT_NE(other->findChild("plus"), nullptr);
    EXPECT_EQ(bed.row(1)->findChild("playing"), nullptr);
    ASSERT_NE(bed.row(2)->findChild("playing"), nullptr);
    EXPECT_EQ(bed.row(2)->findChild("playing")->x(), 23) << "the name's x - 20";

    tpc.setCurrentVideo(tpc.findTopic(11)->videos->findVideo("a1"));
    bed.sendFromDocument("thtr2", "a1");
    EXPECT_NE(bed.row(1)->findChild("playing"), nullptr);
    EXPECT_EQ(bed.row(2)->findChild("playing"), nullptr);

    // Another topic plays: the markers go back.
    tpc.setCurrentTopic(tpc.findTopic(12));
    tpc.setCurrentVideo(nullptr);
    // No videos were loaded for topic 12 and the current video is null, yet its row gets the
    // marker: topic rows go by the current topic.
    bed.sendFromDocument("thtr2", "b1");
    EXPECT_NE(solo->findChild("plus"), nullptr);
    EXPECT_EQ(solo->findChild("playing"), nullptr);
    EXPECT_NE(other->findChild("playing"), nullptr);
    EXPECT_EQ(bed.row(1)->findChild("playing"), nullptr);

    // Rows made later format themselves from the current video.
    tpc.setCurrentVideo(tpc.findTopic(11)->videos->findVideo("a1"));
    clickRow(0);  // fold
    clickRow(0);  // unfold: new section rows
    EXPECT_NE(bed.row(1)->findChild("playing"), nullptr);
    EXPECT_EQ(bed.row(2)->findChild("playing"), nullptr);
}

TEST_F(ChapterTableTest, ClicksWhileTheFirstAnswerIsOnItsWayUnfoldOnce) {
    bed.setTopics(Json::array({topic(11, "Solo")}));
    bed.setPlayXml(11, TWO_MOVIES);
    bed.open();
    bed.openPanel();
    auto* background = bed.row(0)->findChild("background");
    // Clicks directly instead of through clickRow(), which would settle in between and let the
    // first answer arrive. The second click must neither insert the rows twice nor fold them again
    // once they are in.
    bed.clickOn(background);
    bed.clickOn(background);
    ASSERT_TRUE(bed.settle());
    EXPECT_EQ(bed.rows(), (Strings{"topic 23 Solo", "section 43 a1", "section 43 a2", "challenge 43 11"}));
}

}  // namespace
