// The theater's recorder. A table of playing histories, told to it as the player tells
// them (notifications on the virtual clock), gives the exact seconds played and covered;
// the real player with real clips checks the same on real streams.

#include "pages/theater/record/Recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/ConfigTable.h"
#include "app/record/Uploader.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/document/Document.h"
#include "pages/theater/data/TopicTable.h"
#include "pages/theater/movie/TheaterStage.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "support/ApplicationBed.h"
#include "support/ApplicationTemplates.h"
#include "support/TempDir.h"

namespace {

using app::record::CoveredRanges;
using app::record::Journal;
using app::record::Uploader;
using Ranges = std::vector<CoveredRanges::Range>;

// The status that say() sends unless told otherwise. The histories pass 1003 with a pause, and
// 1001 around seeks and stalls, so the recorder hears the same status changes as it would beside a
// player.
constexpr int PLAYING = 1002;

// What the guest's journal holds for the storage directory of the moment.
const std::vector<Journal::Entry>& journaled() {
    return Uploader::instance().journal(0).entries();
}

// Adds up media seconds over all the records, so a passage played twice counts twice. coveredIn
// counts it once: the seek back below gives 14 s played but covers only 0 to 10.
double playedIn(const std::vector<Journal::Entry>& entries) {
    double played = 0;
    for (const auto& entry : entries) played += entry.record.playedSeconds;
    return played;
}

// Merges the ranges of all the records, as one stretch of video may be split between two of them.
// With a pause at 4, one record runs to 4 and the next goes on from there, and together they must
// give the single range 0 to 8.
CoveredRanges coveredIn(const std::vector<Journal::Entry>& entries) {
    CoveredRanges covered;
    for (const auto& entry : entries) covered.add(entry.record.covered);
    return covered;
}

// The recorder on a page beside a stand-in that sends what the player would.
class RecorderTest : public ::testing::Test {
public:
    void SetUp() override {
        test::prepareApplicationStage(stage, loop, assets, test::DataProviders::Left);
        auto& factory = orvex::factory::Factory::instance();
        factory.reset();
        factory.addTemplate("test/Root.xml",
                            R"(<Document x="0" y="0" width="100%" height="100%" stage="1600,900"/>)");
        // The recorder and the player are siblings on the page. The player is a plain Element that
        // plays nothing: each notification comes from a test calling sendEvent on it.
        factory.addTemplate("test/Page.xml", R"(<Element name="page" x="0" y="0" width="100%" height="100%">
    <Element name="record" x="0" y="0" width="" height="" extend="pages.theater.record.Recorder"/>
    <Element name="player" x="0" y="0" width="" height=""/>
</Element>)");
        document = factory.createDocument("test.Root", &stage);
        ASSERT_NE(document, nullptr);
        page = factory.findTemplate("test.Page")->createElement(document);
        ASSERT_NE(page, nullptr);
        player = dynamic_cast<orvex::ui::elements::element::Element*>(page->findChildDeeply("player"));
        ASSERT_NE(player, nullptr);

        auto& cache = orvex::data::cache::DataCache::instance();
        // Course 3 and topic 4 are what the table test expects in the records. They are set after
        // the page is created, so the recorder can't have taken them at its creation.
        cache.getTable<app::data::ConfigTable>(app::data::ConfigTable::NAME)->getConfig()->currentCourseID =
            3;
        auto* topics =
            cache.getTable<pages::theater::data::TopicTable>(pages::theater::data::TopicTable::NAME);
        topics->parseTopics(nlohmann::ordered_json::parse(
            R"([{"TopicID":4,"TopicName":"Unit 1$Lesson 2","TopicStudiedTime":0,"TopicTotalTime":100}])"));
        topics->setCurrentTopic(topics->findTopic(4));
    }
    void TearDown() override {
        // Null when SetUp stopped at an ASSERT before it had a document; TearDown runs even then.
        if (document)
            document->removeFromStage();
        platform::display::DisplayObject::releaseDestroyed();
        // The factory and the cache are singletons that outlive the fixture, so the templates and
        // the topic table are cleared here to keep them from the next test.
        orvex::factory::Factory::instance().reset();
        orvex::data::cache::DataCache::instance().destroyTable(pages::theater::data::TopicTable::NAME);
    }

    // Sends one notification with a time, the length of 600 that start() also tells, and a status.
    // The clock stands still meanwhile, so the caller advances the loop wherever time should pass.
    void say(const char* type, double t = 0, int status = PLAYING) {
        player->sendEvent(type, true, t, 600, status);
    }
    // The usual start of a video: "thtr2", "thtr3", the length, a full buffer at t.
    void start(const std::string& video, double t = 0) {
        player->sendEvent("thtr2", true, video);
        say("thtr3");
        player->sendEvent("thtr7", true, 600);
        say("thtr17", t);
    }
    // Ticks every 250 ms of the virtual clock while the time moves `rate` per second.
    double play(double from, double to, double rate = 1) {
        double t = from;
        // The first tick comes one step after `from`, the last at or just before `to`; 1e-9
        // absorbs rounding in the sum. play(0, 12, 2) makes 24 ticks of 0.5 s in 6 s of clock
        // time. The time of the last tick is returned, ready to be sent with the event that
        // follows.
        while (t + 0.25 * rate <= to + 1e-9) {
            loop.advance(250);
            t += 0.25 * rate;
            say("thtr4", t);
        }
        return t;
    }

    // Members are built in this order and destroyed in reverse: the directory must exist before
    // the variable names it, and the loop before the stage that takes its address.
    test::TempDir storage;
    test::ScopedEnv storageEnv{"ORBILO_STORAGE_DIR", storage.path().string()};
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    platform::assets::AssetLibrary assets{std::string(ORBILO_SOURCE_DIR) + "/assets"};
    orvex::ui::elements::document::Document* document = nullptr;
    orvex::ui::elements::element::Element* page = nullptr;
    orvex::ui::elements::element::Element* player = nullptr;
};

struct History {
    const char* what;
    // A plain function pointer, so the lambdas in the table capture nothing and reach the fixture
    // through their argument. This is why the fixture's members are public.
    void (*run)(RecorderTest&);
    double played;
    Ranges covered;
    std::size_t records;
};

TEST_F(RecorderTest, PlayingHistoriesGiveTheSecondsPlayedAndCovered) {
    const History histories[] = {
        {"plain play to the end",
         [](RecorderTest& r) {
             r.start("v");
             // The argument is evaluated first: play() ticks up to 10, and then the event is sent
             // with that time. Each history that plays something closes with thtr5 or thtr6, and
             // the journal is read right after it, so the last stretch must be recorded on that
             // event.
             r.say("thtr6", r.play(0, 10));
         },
         10,
         {{0, 10}},
         1},
        {"a pause of 20 s adds nothing",
         [](RecorderTest& r) {
             r.start("v");
             // The pause itself makes a record, with 4 s in it. The 4 s after the resume go into a
             // second one, hence two records for 8 s.
             r.say("thtr9", r.play(0, 4), 1003);
             r.loop.advance(20000);
             r.say("thtr11", 4);
             r.say("thtr5", r.play(4, 8));
         },
         8,
         {{0, 8}},
         2},
        {"a seek forward passes over what it skips",
         [](RecorderTest& r) {
             r.start("v");
             r.say("thtr13", r.play(0, 3));
             // The time jumps from 3 to 20, but only 3 + 5 = 8 s are played, and the 400 ms of
             // waiting count for nothing. Unlike a pause, a seek doesn't close the record.
             r.say("thtr14", 20, 1001);
             r.loop.advance(400);
             r.say("thtr17", 20);
             r.say("thtr5", r.play(20, 25));
         },
         8,
         {{0, 3}, {20, 25}},
         1},
        {"a seek back plays seconds again that were covered",
         [](RecorderTest& r) {
             r.start("v");
             r.say("thtr13", r.play(0, 10));
             r.say("thtr14", 2, 1001);
             r.say("thtr17", 2);
             // 10 s and then 4 s again make 14 s played, while the covered range stays at 0 to 10.
             r.say("thtr5", r.play(2, 6));
         },
         14,
         {{0, 10}},
         1},
        {"a seek whose start already tells the target",
         [](RecorderTest& r) {
             r.start("v");
             r.play(0, 3);
             r.loop.advance(100);
             // Here the seek's first event carries 50 already, not the time playing had reached.
             // Taking it as progress would add 47 s and cover 3 to 50; the expected total is 3 + 2
             // = 5.
             r.say("thtr13", 50);
             r.say("thtr14", 50, 1001);
             r.say("thtr17", 50);
             r.say("thtr5", r.play(50, 52));
         },
         5,
         {{0, 3}, {50, 52}},
         1},
        {"rate 2: media seconds, in half the time",
         [](RecorderTest& r) {
             // Sent before the video starts, so starting one must not put the rate back. 12 media
             // seconds pass in 6 s of clock time, and all 12 count.
             r.player->sendEvent("thtr25", true, 2.0);
             r.start("v");
             r.say("thtr6", r.play(0, 12, 2));
         },
         12,
         {{0, 12}},
         1},
        {"a worked example pauses the video for 11 s",
         [](RecorderTest& r) {
             r.start("v");
             const double t = r.play(0, 12);
             r.player->sendEvent("exma1", true);
             r.say("thtr9", t, 1003);
             // Only the pause matters for the count: 12 s before it and 3 s after it, in a record
             // each, and nothing for the 11 s between.
             r.loop.advance(11000);
             r.player->sendEvent("exma3", true);
             r.say("thtr11", t);
             r.say("thtr6", r.play(t, 15));
         },
         15,
         {{0, 15}},
         2},
        {"a quality switch at 5.8 restarts at 5",
         [](RecorderTest& r) {
             r.start("v");
             r.play(0, 5.75);
             // Moves the clock to 5.8 without a tick, so 5.75 is the last time told. The same
             // video named again closes the first record there. Playing 5 to 8 adds 3 s, which
             // gives 8.75 s played, though only 0 to 8 is covered.
             r.loop.advance(50);
             r.player->sendEvent("thtr2", true, std::string("v"));
             r.say("thtr3");
             r.say("thtr13", 0, 1001);
             r.say("thtr14", 5, 1001);
             r.say("thtr17", 5);
             r.say("thtr6", r.play(5, 8));
         },
         8.75,
         {{0, 8}},
         2},
        {"a stall while buffering adds nothing",
         [](RecorderTest& r) {
             r.start("v");
             r.say("thtr18", r.play(0, 3), 1001);
             // Ticks go on for 5 s of clock time, but the time told stays at 3. Counting by the
             // clock would give 11 s instead of 6. The stall doesn't split the record either.
             for (int i = 0; i < 20; ++i) {
                 r.loop.advance(250);
                 r.say("thtr4", 3, 1001);
             }
             r.say("thtr17", 3);
             r.say("thtr6", r.play(3, 6));
         },
         6,
         {{0, 6}},
         1},
        {"paused at the start, nothing played: no record",
         [](RecorderTest& r) {
             // start() isn't used, since its thtr17 would come with the playing status. Nothing
             // was played, so the journal must stay empty rather than gain a record of 0 s.
             r.player->sendEvent("thtr2", true, std::string("v"));
             r.say("thtr3");
             r.say("thtr9", 0, 1003);
             r.say("thtr17", 0, 1003);
             r.loop.advance(5000);
         },
         0,
         {},
         0},
    };
    for (const auto& history : histories) {
        SCOPED_TRACE(history.what);
        // All histories run on the same page and recorder; only the journal is emptied between
        // them. The ASSERT leaves the test when a removal fails, as the loop would otherwise never
        // end.
        auto& journal = Uploader::instance().journal(0);
        while (!journal.empty()) ASSERT_TRUE(journal.remove(journal.oldest()->record.recordID));
        history.run(*this);
        const auto& entries = journaled();
        EXPECT_EQ(entries.size(), history.records);
        EXPECT_NEAR(playedIn(entries), history.played, 1e-9);
        EXPECT_EQ(coveredIn(entries).ranges(), history.covered);
        for (const auto& entry : entries) {
            EXPECT_EQ(entry.record.courseID, 3);
            EXPECT_EQ(entry.record.topicID, 4);
            EXPECT_EQ(entry.record.videoID, "v");
            // Spans are in milliseconds, and 2 is the highest rate in the table. At that rate 12 s
            // played over a 6 s span pass, as 12 is below 2 * 6 + 0.5.
            EXPECT_LE(entry.record.playedSeconds,
                      2.0 * static_cast<double>(entry.record.spanEnd - entry.record.spanStart) / 1000.0 + 0.5)
                << "a span long enough for what it played";
        }
    }
}

TEST_F(RecorderTest, ARecordIsMadeEvery30SecondsOfPlayingAndWhenTheTheaterIsLeft) {
    start("v");
    const double t = play(0, 75);
    // An ASSERT, because the lines below index into the list. The last 15 of the 75 s are still
    // waiting in the recorder.
    ASSERT_EQ(journaled().size(), 2u) << "at 30 s and at 60 s";
    EXPECT_NEAR(journaled()[0].record.playedSeconds, 30, 1e-9);
    EXPECT_EQ(journaled()[0].record.position, 30);
    // Exactly 30000, while the join of two spans below gets 50 ms of slack for the real time that
    // passes as the test runs.
    EXPECT_EQ(journaled()[0].record.spanEnd - journaled()[0].record.spanStart, 30000);
    // The virtual loop's wall clock is the real one plus its advance.
    EXPECT_NEAR(static_cast<double>(journaled()[1].record.spanStart),
                static_cast<double>(journaled()[0].record.spanEnd), 50)
        << "spans follow each other";
    EXPECT_NE(journaled()[0].record.recordID, journaled()[1].record.recordID);

    // Another video: what was played of the first is recorded first.
    player->sendEvent("thtr2", true, std::string("w"));
    ASSERT_EQ(journaled().size(), 3u);
    // t is 75, so this record holds the 15 s since the one made at 60 s, and it must still name
    // "v" although "w" has been announced.
    EXPECT_NEAR(journaled()[2].record.playedSeconds, t - 60, 1e-9);
    EXPECT_EQ(journaled()[2].record.videoID, "v");

    say("thtr3");
    say("thtr17", 0);
    play(0, 4);
    page->sendEvent("pag8");
    ASSERT_EQ(journaled().size(), 4u) << "turning out records what was played";
    EXPECT_EQ(journaled()[3].record.videoID, "w");
    EXPECT_NEAR(journaled()[3].record.playedSeconds, 4, 1e-9);
    // Leaving the stage could record as well, but pag8 has already taken the 4 s, so no fifth
    // record may appear.
    page->removeFromStage();
    EXPECT_EQ(journaled().size(), 4u) << "nothing twice";
}

// The real player with a real 2 s clip: the recorder in the theater page beside it.
class RecorderWithPlayerTest : public theater_test::TheaterStage {
protected:
    void SetUp() override {
        TheaterStage::SetUp();
        auto& factory = orvex::factory::Factory::instance();
        factory.addTemplate(
            "test/Record.xml",
            R"(<Element name="record" x="0" y="0" width="" height="" extend="pages.theater.record.Recorder"/>)");
        // Created after the base SetUp, which provides the page, and placed on it so that it hears
        // the real player.
        ASSERT_NE(factory.findTemplate("test.Record")->createElement(page), nullptr);
    }
};

TEST_F(RecorderWithPlayerTest, PlayedThroughWithAPauseTheRecordsHoldTheWholeClipOnce) {
    topic({{"A"}, {"B"}});
    turnIn();
    send("thtr1", "A");
    ASSERT_TRUE(pumpUntilHeard("thtr17"));
    // Waits for a tick past 0.5 s, so that there is something to record when the pause comes.
    ASSERT_TRUE(pump([&] { return last("thtr4") && last("thtr4")->a.toNumber() > 0.5; }));
    send("thtr8");
    ASSERT_TRUE(pumpUntilHeard("thtr9"));
    // A real stream doesn't stop at round numbers, so the expected values come from the times the
    // player itself told.
    const double start = first("thtr17")->a.toNumber(), pausedAt = last("thtr9")->a.toNumber();
    ASSERT_EQ(journaled().size(), 1u) << "the pause made a record";
    EXPECT_NEAR(journaled()[0].record.playedSeconds, pausedAt - start, 1e-9);
    pumpFor(300);
    send("thtr10");
    ASSERT_TRUE(pumpUntilHeard("thtr6"));
    const double end = first("thtr6")->a.toNumber();
    // Waiting for the second clip shows that its start adds no record: the journal must still hold
    // just the two of A.
    ASSERT_TRUE(pumpUntilHeard("thtr17", 0, 2)) << "B starts";

    ASSERT_EQ(journaled().size(), 2u);
    for (const auto& entry : journaled()) {
        EXPECT_EQ(entry.record.videoID, "A");
        EXPECT_EQ(entry.record.topicID, 7);
    }
    // The stream's clock may move a few microseconds between the pause and the resume.
    EXPECT_NEAR(playedIn(journaled()), end - start, 0.001) << "to the end, the pause adding nothing";
    const auto covered = coveredIn(journaled()).ranges();
    // One range from two records: even a tiny step of the stream's clock at the resume must not
    // leave a gap in what is covered.
    ASSERT_EQ(covered.size(), 1u);
    EXPECT_EQ(covered[0], std::make_pair(start, end));
    EXPECT_NEAR(journaled()[1].record.position, end, 1e-9);
}

}  // namespace
