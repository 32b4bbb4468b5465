#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/data/ConfigTable.h"
#include "app/data/PlaybackRate.h"
#include "common/exercising/LessonBed.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/factory/ClassRegistry.h"
#include "pages/theater/data/ExampleTable.h"
#include "pages/theater/data/TopicTable.h"
#include "pages/theater/movie/ExamplePlayer.h"
#include "pages/theater/movie/PlayingStatus.h"
#include "support/TempDir.h"

namespace {

using exercising_test::Json;
using exercising_test::ok;
using pages::theater::data::ExampleData;
using pages::theater::data::ExampleTable;
using pages::theater::data::TopicTable;
using pages::theater::movie::ExamplePlayer;
using pages::theater::movie::PlayingStatus;

constexpr const char* XML = "Course/GetVideoPlayXml";

// The schedule level on its own, without the levels above it.
class SchedulePlayer final : public ExamplePlayer {};

class ExampleSchedule : public ::testing::Test {
protected:
    ExampleSchedule() {
        orvex::factory::ClassRegistry::instance().add<SchedulePlayer>("test.example.SchedulePlayer");
        orvex::data::cache::DataCache::instance()
            .getTable<app::data::ConfigTable>(app::data::ConfigTable::NAME)
            ->getConfig()
            ->currentCourseID = 3;
        Json topics = Json::array();
        topics.push_back({{"TopicID", 7}, {"TopicName", "第一章"}, {"TopicStudiedTime", 0}, {"TopicTotalTime", 60}});
        auto* table = TopicTable::instance();
        table->parseTopics(topics);
        table->setCurrentTopic(table->findTopic(7));
        bed.server.answer(XML, ok(R"(<video>
                <movie id="m1" name="一" duration="100">
                    <exam id="55" time="12000"/><exam id="56" time="12500"/><exam id="57" time="20000"/>
                </movie>
                <interval><exam id="60"/><exam id="61"/></interval>
                <movie id="m2" name="二" duration="100"><exam id="58" time="12000"/></movie>
            </video>)"));
        const std::string page = bed.addTemplate(R"(<Element name="page" x="0" y="0" width="100%" height="100%">
                <Element name="player" x="0" y="0" width="100%" height="100%" extend="test.example.SchedulePlayer"/>
            </Element>)");
        auto* holder = bed.create(page, bed.document);
        player = holder ? dynamic_cast<ExamplePlayer*>(holder->findChild("player")) : nullptr;
        bed.listen({"exma1", "exma2"});
        bed.stage.addEventListener("plyt4", [this](platform::display::Event& event) {
            if (auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event))
                parsed += ov->dataA.object<ExampleTable>().get() == ExampleTable::instance();
        });
        bed.stage.addEventListener("exma1", [this](platform::display::Event& event) {
            if (auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event))
                if (auto example = ov->dataA.object<ExampleData>())
                    shown.push_back(example->questionID);
        });
    }

    // The player starts this video of topic 7, as VideoPlayer does, and the schedule arrives.
    void start(const std::string& videoID) {
        auto video = std::make_shared<pages::theater::data::VideoData>();
        video->ID = videoID;
        TopicTable::instance()->setCurrentVideo(video);
        const auto asked = bed.server.requests(XML).size();
        player->sendEvent("thtr2", true, videoID);
        const int before = parsed;
        ASSERT_TRUE(bed.runUntil([&] { return parsed > before; }));
        (void)bed.heard();
        EXPECT_GE(bed.server.requests(XML).size(), asked);
        player->sendEvent("thtr3", true);
    }
    void tick(double time, int status = PlayingStatus::PLAYING) { player->sendEvent("thtr4", true, time, 100, status); }
    // The examples shown since the last call, by question ID.
    std::vector<int> due() { return std::exchange(shown, {}); }
    // As the example page does when the pupil continues.
    void carryOn() { ExampleTable::instance()->clearCurrentExample(); }

    test::TempAppDirs dirs;  // the kept playback rate goes to a storage folder of the test's own
    exercising_test::LessonBed bed;
    ExamplePlayer* player = nullptr;
    std::vector<int> shown;
    int parsed = 0;  // "plyt4" with the schedule
};

TEST_F(ExampleSchedule, AnExampleIsDueAtTheTickThatPassesItsSecondAndOnlyOnce) {
    ASSERT_NE(player, nullptr);
    start("m1");
    EXPECT_EQ(bed.server.requests(XML).back().body.dump(), R"({"CourseID":3,"TopicID":7})");
    EXPECT_EQ(player->watchedVideo()->ID, "m1");
    tick(11.80);
    EXPECT_TRUE(due().empty());
    tick(12.05);
    // Two examples share second 12: only the first in table order is ever shown.
    EXPECT_EQ(due(), std::vector<int>{55});
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"exma2", "exma1"}));
    EXPECT_EQ(ExampleTable::instance()->getCurrentExample()->questionID, 55);
    // Paused under the example page: ticks change nothing.
    tick(12.05, PlayingStatus::PAUSED);
    carryOn();
    for (double t : {12.30, 12.55, 12.80, 13.05}) tick(t);
    EXPECT_TRUE(due().empty());
}

// A tick that comes late covers more media time at a faster rate: 1.1 s is a seek at 1 but
// half a second late at 2, and the example it passes still falls due.
TEST_F(ExampleSchedule, ALateTickAtAFasterRateIsNoSeek) {
    ASSERT_NE(player, nullptr);
    start("m1");
    tick(10.9);
    tick(12.0);
    EXPECT_TRUE(due().empty()) << "a step of 1.1 s at rate 1 is a seek";
    start("m2");
    ASSERT_TRUE(app::data::PlaybackRate::choose(2.0));
    tick(10.9);
    tick(12.0);
    EXPECT_EQ(due(), std::vector<int>{58});
    ASSERT_TRUE(app::data::PlaybackRate::choose(1.0));
}

TEST_F(ExampleSchedule, WhileBufferingOrPausedNothingFallsDueAndThePreviousTimeStays) {
    ASSERT_NE(player, nullptr);
    start("m1");
    tick(11.80);
    for (int status : {PlayingStatus::BUFFERING, PlayingStatus::PAUSED}) tick(12.05, status);
    EXPECT_TRUE(due().empty());
    EXPECT_DOUBLE_EQ(player->previousTime(), 11.80);
    tick(12.10);
    EXPECT_EQ(due(), std::vector<int>{55});
}

TEST_F(ExampleSchedule, AVideoThatHasArrivedWholePlaysOutStoppedAndStillShowsItsExamples) {
    ASSERT_NE(player, nullptr);
    start("m1");
    // Buffer flushed: the status stays STOPPED while the rest of the video plays.
    tick(11.80, PlayingStatus::STOPPED);
    tick(12.05, PlayingStatus::STOPPED);
    EXPECT_EQ(due(), std::vector<int>{55});
}

TEST_F(ExampleSchedule, ASeekPassesOverAnExampleThatPlayingThroughItThenShows) {
    ASSERT_NE(player, nullptr);
    start("m1");
    tick(5.0);
    tick(40.0);  // forward over 12 and 20
    tick(15.0);  // back
    EXPECT_TRUE(due().empty());
    for (double t = 15.25; t <= 20.01; t += 0.25) tick(t);
    EXPECT_EQ(due(), std::vector<int>{57});
}

TEST_F(ExampleSchedule, ExamplesAtSecondZeroNeedATickInsideTheFirstSecond) {
    ASSERT_NE(player, nullptr);
    start("m2");
    // The interval's two examples are due at second 0 of m2.
    tick(1.2);  // the first tick after the start lies beyond the first second
    EXPECT_TRUE(due().empty());
    start("m2");
    tick(0.25);
    EXPECT_EQ(due(), std::vector<int>{60});
    // Each video start rebuilds the schedule: m2's own example at 12, not m1's.
    for (double t = 0.5; t <= 12.01; t += 0.25) tick(t);
    EXPECT_EQ(due(), std::vector<int>{58});
}

}  // namespace
