// The theater's source loading: the topics of the course, the starting topic's videos,
// the first video asked of the player; and the last viewing kept for the next visit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/LastViewing.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/net/Server.h"
#include "pages/login/data/LogTable.h"
#include "pages/theater/page/TheaterFixture.h"
#include "platform/fs/Files.h"

namespace theater_page_test {
namespace {

using Strings = std::vector<std::string>;

class SourceLoaderTest : public TheaterFixture {};

TEST_F(SourceLoaderTest, TurningInLoadsTheFirstTopicAndAsksForItsFirstVideo) {
    serveTwoTopics();
    auto* page = openTheater();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(server.requests("Course/GetVideoPlayXml").empty()) << "nothing before the page is in place";
    turnIn(page);
    ASSERT_TRUE(waitForRequests("Course/GetVideoPlayXml", 1));
    ASSERT_TRUE(settle());

    // Bodies are compared as text, so the spelling of the keys counts: the topic request says
    // CourseId, the play XML request CourseID.
    const auto asked = server.requests("Course/GetCourseTopic");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().body, R"({"CourseId":5})");
    EXPECT_EQ(server.requests("Course/GetVideoPlayXml")[0].body, R"({"CourseID":5,"TopicID":11})");
    // No " from" follows the ID, which means that the video is to start at its beginning.
    EXPECT_EQ(heard, Strings{"thtr1 a1"});
    ASSERT_NE(topics().getCurrentTopic(), nullptr);
    EXPECT_EQ(topics().getCurrentTopic()->ID, 11);
    EXPECT_EQ(topics().getCurrentTopic()->videos->countVideos(), 2);
    // Just the starting topic has its videos loaded; topic 12 is known by name but not yet filled.
    EXPECT_FALSE(topics().isTopicExpanded(12));
}

TEST_F(SourceLoaderTest, TheLastViewingOfThisCourseChoosesTopicAndVideo) {
    struct Case {
        int lastCourse, lastTopic;
        std::string lastVideo;
        int topic;
        std::string played;
    };
    const Case cases[] = {
        {COURSE, 12, "b2", 12, "thtr1 b2"},      // where the pupil left off
        {COURSE, 12, "gone", 12, "thtr1 b1"},    // a video no longer there: the topic's first
        {COURSE, 99, "b2", 11, "thtr1 a1"},      // a topic no longer there: the first topic
        {COURSE + 1, 12, "b2", 11, "thtr1 a1"},  // another course: from the start
    };
    serveTwoTopics();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastCourse) + "/" + std::to_string(c.lastTopic) + "/" + c.lastVideo);
        // The wait below ends at the first entry in `heard`, so a line left from the case before
        // would end it at once.
        heard.clear();
        config().lastCourseID = c.lastCourse;
        config().lastTopicID = c.lastTopic;
        config().lastVideoID = c.lastVideo;
        auto* page = openTheater();
        turnIn(page);
        // Waits for the player's request and not for a call to the server, because the tables are
        // kept between the cases and a later one need not ask again.
        ASSERT_TRUE(runUntil([&] { return !heard.empty(); }));
        EXPECT_EQ(topics().getCurrentTopic()->ID, c.topic);
        EXPECT_EQ(heard, Strings{c.played});
        ASSERT_TRUE(settle());
        page->removeFromStage();
    }
}

TEST_F(SourceLoaderTest, NothingPlaysWithoutTopicsOrVideos) {
    server.setCourse("Maths");
    server.setTopics(Json::array());
    auto* page = openTheater();
    turnIn(page);
    ASSERT_TRUE(waitForRequests("Course/GetCourseTopic", 1));
    ASSERT_TRUE(settle());
    EXPECT_EQ(topics().length(), 0u);
    EXPECT_EQ(topics().getCurrentTopic(), nullptr);
    EXPECT_TRUE(server.requests("Course/GetVideoPlayXml").empty());
    page->removeFromStage();

    // A topic still being made: its play XML holds no movie.
    orvex::data::cache::DataCache::instance().destroyTable("jos");
    server.setTopics(Json::parse(R"([{"TopicID": 11, "TopicName": "Unit 1", "TopicTotalTime": 0}])"));
    server.setPlayXml(11, "<topic/>");
    // The first half made no play XML request, so waiting for one is enough to know that this
    // visit asked.
    turnIn(openTheater());
    ASSERT_TRUE(waitForRequests("Course/GetVideoPlayXml", 1));
    ASSERT_TRUE(settle());
    EXPECT_EQ(topics().getCurrentTopic()->ID, 11);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SourceLoaderTest, APlayXmlThatIsNotWellFormedChangesNothing) {
    serveTwoTopics();
    server.setPlayXml(11, R"(<topic><movie id="x1"/><movie id="x2"></topic>)");
    // The videos read on an earlier visit stay as they were.
    topics().parseTopics(Json::parse(R"([{"TopicID": 11}])"));
    auto* page = openTheater();
    turnIn(page);
    ASSERT_TRUE(waitForRequests("Course/GetVideoPlayXml", 1));
    ASSERT_TRUE(settle());
    auto topic = topics().findTopic(11);
    ASSERT_NE(topic, nullptr);
    // A failed parse must not mark the topic as filled. The topic is looked up again after the
    // answer, as the list of topics has been read anew by then.
    EXPECT_FALSE(topic->videos->isExpended());
    EXPECT_TRUE(heard.empty());
    // The fixture's trace sink collects the log lines, so the report of the bad XML can be checked
    // as well.
    EXPECT_NE(tracesJoined().find("The video play XML of topic 11 is not well-formed"), std::string::npos);
}

TEST_F(SourceLoaderTest, RefusedAnswersLeaveTheTablesAlone) {
    serveTwoTopics();
    // Topic 40 is not among those the server has, so finding it afterwards proves that the refusal
    // did not clear or replace the table.
    topics().parseTopics(Json::parse(R"([{"TopicID": 40}])"));
    server.answer("Course/GetCourseTopic", Json{{"State", 0}, {"Data", nullptr}, {"Message", "没有此课程"}});
    turnIn(openTheater());
    ASSERT_TRUE(waitForRequests("Course/GetCourseTopic", 1));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(topics().hasTopic(40));
    EXPECT_TRUE(server.requests("Course/GetVideoPlayXml").empty());
    EXPECT_TRUE(heard.empty());
}

TEST_F(SourceLoaderTest, AnAnswerForATopicLeftMeanwhileFillsThatTopicAndPlaysNothing) {
    serveTwoTopics();
    auto* page = openTheater();
    turnIn(page);
    // Stops at the first check that finds a current topic. No further loop step runs before topic
    // 12 is chosen, which puts the switch ahead of the answer for topic 11.
    ASSERT_TRUE(runUntil([&] { return topics().getCurrentTopic() != nullptr; }));
    // The pupil picks another topic before the first one's videos arrive.
    topics().setCurrentTopic(topics().findTopic(12));
    ASSERT_TRUE(waitForRequests("Course/GetVideoPlayXml", 1));
    ASSERT_TRUE(settle());
    // The answer goes to the topic it was asked for, not to the one that is current when it
    // arrives. Nothing is heard, since topic 11 is no longer the one on show.
    EXPECT_EQ(topics().findTopic(11)->videos->countVideos(), 2);
    EXPECT_EQ(topics().findTopic(11)->videos->getFirstVideo()->ID, "a1");
    EXPECT_FALSE(topics().isTopicExpanded(12));
    EXPECT_TRUE(heard.empty());
}

TEST_F(SourceLoaderTest, AStartedVideoBecomesTheLastViewingOfLaterRuns) {
    serveTwoTopics();
    auto* page = openTheater();
    turnIn(page);
    ASSERT_TRUE(runUntil([&] { return !heard.empty(); }));
    // The player starts the second video of the topic.
    topics().setCurrentVideo(topics().getCurrentTopic()->videos->findVideo("a2"));
    // Sent from the player and bubbling, as the real one would. The checks follow without a frame
    // between, so the viewing has to be stored while the event is handled.
    page->findChildDeeply("player")->sendEvent("thtr2", true, std::string("a2"));
    EXPECT_EQ(config().lastCourseID, COURSE);
    EXPECT_EQ(config().lastTopicID, 11);
    EXPECT_EQ(config().lastVideoID, "a2");

    // A later run: the configuration starts anew and finds the last viewing again.
    auto& cache = orvex::data::cache::DataCache::instance();
    // Dropping the table stands for a restart. The current course reads 0, which shows that the
    // table is new, while the last viewing has to come from the device.
    cache.destroyTable("cfg");
    EXPECT_EQ(config().currentCourseID, 0);
    EXPECT_EQ(config().lastCourseID, COURSE);
    EXPECT_EQ(config().lastTopicID, 11);
    EXPECT_EQ(config().lastVideoID, "a2");
    ASSERT_TRUE(settle());
    page->removeFromStage();

    heard.clear();
    turnIn(openTheater());
    ASSERT_TRUE(runUntil([&] { return !heard.empty(); }));
    // No position was recorded in this test, so the video is asked for without a " from" part.
    EXPECT_EQ(heard, Strings{"thtr1 a2"});
}

TEST_F(SourceLoaderTest, ADamagedLastViewingFileReadsAsNone) {
    for (const char* text : {"", "not json", R"({"lastCourseID":"5","lastTopicID":1,"lastVideoID":"a"})",
                             R"({"lastCourseID":5,"lastTopicID":1})", "[1,2,3]"}) {
        // The order matters: the file is written first, then the table dropped, so that the next
        // config() reads the new text. The traces are cleared too, or the message of the round
        // before would satisfy the check.
        ASSERT_TRUE(platform::fs::writeFileAtomic(app::data::LastViewing::file(), text).ok());
        orvex::data::cache::DataCache::instance().destroyTable("cfg");
        traces.clear();
        EXPECT_EQ(config().lastCourseID, 0) << text;
        EXPECT_EQ(config().lastVideoID, "") << text;
        EXPECT_NE(tracesJoined().find("The last viewing is not read"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace theater_page_test

namespace theater_page_test {
namespace {

// Adds sign-in to the fixture. The signed-in user and the token live outside the tables that the
// base class resets, so they are taken back here, or the next test would start signed in.
class LastViewerTest : public TheaterFixture {
protected:
    void TearDown() override {
        pages::login::data::LogTable::instance()->clearcurrentUser();
        orvex::net::Server::removeToken();
        TheaterFixture::TearDown();
    }
    void signIn(int pupil, const std::string& token) {
        (void)pages::login::data::LogTable::instance()->userLogin(pupil, "pupil", "", 1, 1, 1, "", 0);
        orvex::net::Server::addToken("Bearer", token);
    }
    void signOut() {
        pages::login::data::LogTable::instance()->clearcurrentUser();
        orvex::net::Server::removeToken();
    }
    // Replaces the answer for later requests, so it has to be called before the visit that is to
    // see it. A null viewing means that the pupil has no record.
    void lastViewing(const Json& viewing) {
        server.answer("Course/GetLastViewing", TheaterServer::success(Json{{"LastViewing", viewing}}));
    }
    // One visit of the theater: what it asks the player to play first.
    std::string visit() {
        heard.clear();
        auto* page = openTheater();
        turnIn(page);
        if (!runUntil([&] { return !heard.empty(); }))
            return "nothing";
        // Copied before settling, because `heard` may still grow while late answers are handled.
        const std::string first = heard.front();
        // EXPECT and not ASSERT, since a method that returns a value cannot use the fatal form.
        EXPECT_TRUE(settle());
        page->removeFromStage();
        return first;
    }
};

TEST_F(LastViewerTest, EachPupilResumesTheirOwnLastViewingAndTheGuestKeepsTheirsOnTheDevice) {
    serveTwoTopics();
    // The guest watched b1 to 30 s (the recorder's position), kept on the device.
    ASSERT_EQ(visit(), "thtr1 a1");
    (void)app::data::LastViewing::record(config(), COURSE, 12, "b1");
    // The guest's position of 30 comes back as 27 further down, as playing resumes 3 s earlier.
    app::data::LastViewing::played(config(), COURSE, 12, "b1", 30);

    signIn(7, "seven");
    lastViewing(Json{{"CourseId", COURSE}, {"TopicId", 12}, {"VideoId", "b2"}, {"Position", 40.5}});
    EXPECT_EQ(visit(), "thtr1 b2 from 37.5") << "the server's viewing of pupil 7, 3 s back";
    EXPECT_EQ(server.requests("Course/GetLastViewing").size(), 1u);
    // Position 45 is newer than the server's 40.5, so the next visit starts at 45 - 3 = 42, with
    // no second request.
    app::data::LastViewing::played(config(), COURSE, 12, "b2", 45);
    EXPECT_EQ(visit(), "thtr1 b2 from 42") << "within the run, the recorder's newer position";
    EXPECT_EQ(server.requests("Course/GetLastViewing").size(), 1u) << "asked once per sign-in";

    // Pupil 8 on the same computer has no record: never pupil 7's.
    signOut();
    // A new sign-in asks the server again, which brings the count to 2.
    signIn(8, "eight");
    lastViewing(nullptr);
    EXPECT_EQ(visit(), "thtr1 a1");
    EXPECT_EQ(server.requests("Course/GetLastViewing").size(), 2u);

    // Signed out: the guest's own viewing again, as the device kept it.
    signOut();
    // Pupil 7 played b2 in the meantime. Finding b1 shows that a pupil's viewing does not
    // overwrite the guest's.
    EXPECT_EQ(visit(), "thtr1 b1 from 27");
    // The table is dropped so that the guest's viewing has to be read from the device again.
    orvex::data::cache::DataCache::instance().destroyTable("cfg");
    EXPECT_EQ(visit(), "thtr1 b1 from 27") << "and in a later run";
}

TEST_F(LastViewerTest, ARefusedLastViewingStartsAfreshAndIsAskedAgainNextTime) {
    serveTwoTopics();
    signIn(7, "seven");
    // A refusal must not count as the one answer per sign-in. The pupil stays signed in, yet the
    // second visit asks again and starts at 20 - 3 = 17.
    server.answer("Course/GetLastViewing", Json{{"State", 0}, {"Message", "请先登录"}});
    EXPECT_EQ(visit(), "thtr1 a1");
    lastViewing(Json{{"CourseId", COURSE}, {"TopicId", 11}, {"VideoId", "a2"}, {"Position", 20}});
    EXPECT_EQ(visit(), "thtr1 a2 from 17");
}

}  // namespace
}  // namespace theater_page_test
