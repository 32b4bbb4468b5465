// The player with real lesson clips from 127.0.0.1: the course of a video, the end of a
// topic, the quality switch, navigation, the end rule and the viewport.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvex/ui/elements/label/Label.h"
#include "pages/theater/movie/PlayingStatus.h"
#include "pages/theater/movie/TheaterStage.h"
#include "platform/display/VideoPlane.h"

namespace theater_test {
namespace {

using lessonclips::Lesson;
using pages::theater::movie::PlayingStatus;
using pages::theater::movie::VideoPlayer;

std::string labelText(const orvex::ui::elements::element::Element* element) {
    auto* label = dynamic_cast<const orvex::ui::elements::label::Label*>(element);
    return label ? label->getText() : "<none>";
}

// Gives the first position of a type, or -1 when it was not heard. No position is below -1, so a
// type missing on the right of an EXPECT_LT makes that check fail.
std::ptrdiff_t indexOf(const std::vector<std::string>& types, const std::string& type) {
    auto it = std::find(types.begin(), types.end(), type);
    return it == types.end() ? -1 : it - types.begin();
}

class PlayerTest : public TheaterStage {};

TEST_F(PlayerTest, AVideoRunsItsCourseAndTheNextOneStarts) {
    topic({{"A"}, {"B"}});
    turnIn();
    send("thtr1", "A");
    EXPECT_NE(find("loading"), nullptr) << "the busy icon shows while the stream starts";
    ASSERT_TRUE(pumpUntilHeard("thtr17"));
    EXPECT_EQ(find("loading"), nullptr) << "a full buffer takes the busy icon away";
    EXPECT_EQ(labelText(find("index")), "1 / 2");
    ASSERT_TRUE(pumpUntilHeard("thtr2", 0, 2)) << testing::PrintToString(typesFrom(0));

    // Taken from position 0, so an index into types is also an index into heard; the tick loop
    // below relies on that.
    const auto types = typesFrom(0);
    const auto played = indexOf(types, "thtr2"), started = indexOf(types, "thtr3"),
               length = indexOf(types, "thtr7"), full = indexOf(types, "thtr17"),
               flushed = indexOf(types, "thtr19"), completed = indexOf(types, "thtr6");
    EXPECT_LE(played, 1) << "at once, while the request is handled";
    EXPECT_LT(played, started);
    EXPECT_LT(started, length);
    EXPECT_LT(length, full);
    EXPECT_LT(full, flushed);
    EXPECT_LT(flushed, completed);
    EXPECT_EQ(first("thtr2")->a.toText(), "A");
    EXPECT_EQ(first("thtr7")->a.toInt(), 2);
    const Heard* end = first("thtr6");
    // The position is a fraction and the length a whole second: the 2 s clip may end a little
    // beyond 2.0 but not before it.
    EXPECT_GE(end->a.toNumber(), 2.0);
    EXPECT_EQ(end->b.toInt(), 2);
    EXPECT_EQ(end->c.toInt(), PlayingStatus::STOPPED);
    EXPECT_EQ(count("thtr5"), 0u);

    // The time tick ran during the video, also once all data had arrived (STOPPED).
    std::size_t ticks = 0, ticksWhileFlushed = 0;
    for (auto i = static_cast<std::size_t>(full); i < static_cast<std::size_t>(completed); ++i) {
        if (heard[i].type != "thtr4")
            continue;
        ++ticks;
        EXPECT_EQ(heard[i].b.toInt(), 2);
        // flushed is signed, hence the cast. Only a tick after "thtr19" that carries STOPPED shows
        // that the position goes on while the stream has nothing more to fetch.
        if (static_cast<std::ptrdiff_t>(i) > flushed && heard[i].c.toInt() == PlayingStatus::STOPPED)
            ++ticksWhileFlushed;
    }
    EXPECT_GE(ticks, 4u);
    EXPECT_GE(ticksWhileFlushed, 1u);
    const Heard* buffered = first("thtr20");
    ASSERT_NE(buffered, nullptr);
    EXPECT_GT(buffered->b.toInt(), 0);
    EXPECT_LE(buffered->a.toInt(), buffered->b.toInt());

    // The next video, on the same stream and with its own course.
    EXPECT_EQ(last("thtr2")->a.toText(), "B");
    EXPECT_EQ(pages::theater::data::TopicTable::instance()->getCurrentVideo()->ID, "B");
    EXPECT_EQ(labelText(find("index")), "2 / 2");
    const std::size_t second = heard.size();
    ASSERT_TRUE(pumpUntilHeard("thtr17", second));
    EXPECT_GT(player->plane()->frameSerial(), 0u);
}

TEST_F(PlayerTest, TheLastVideoOfATopicOpensTheChallenge) {
    topic({{"A"}, {"B"}}, 42);
    turnIn();
    send("thtr1", "B");
    ASSERT_TRUE(pumpUntilHeard("exer1"));
    EXPECT_EQ(first("exer1")->a.toInt(), 42);
    EXPECT_EQ(count("thtr2"), 1u) << "nothing else starts";
    // The ticks stopped with the stream.
    EXPECT_FALSE(player->timeTicking());
    EXPECT_FALSE(player->bufferTicking());
}

TEST_F(PlayerTest, AnUnknownVideoPlaysNothing) {
    topic({{"A"}});
    turnIn();
    send("thtr1", "Z");
    EXPECT_EQ(count("thtr2"), 0u);
    // Navigation before anything played does nothing either.
    send("thtr22");
    send("thtr23");
    EXPECT_EQ(count("thtr2"), 0u);
}

// Each send is answered before it returns, so the new video can be read without pumping. The steps
// restart the player without a turn of the loop between them, and the last wait shows that the
// final stream still fills its buffer.
TEST_F(PlayerTest, NextAndPreviousWrapAroundTheTopic) {
    topic({{"A"}, {"B"}, {"C"}});
    turnIn();
    send("thtr1", "C");
    send("thtr22");
    EXPECT_EQ(last("thtr2")->a.toText(), "A") << "after the last comes the first";
    send("thtr23");
    EXPECT_EQ(last("thtr2")->a.toText(), "C") << "before the first comes the last";
    send("thtr23");
    EXPECT_EQ(last("thtr2")->a.toText(), "B");
    send("thtr21");
    EXPECT_EQ(last("thtr2")->a.toText(), "A");
    ASSERT_TRUE(pumpUntilHeard("thtr17"));
}

class QualityTest : public TheaterStage {
protected:
    // Plays the long clip (the first of `videos`), pauses, seeks to `at` and waits until it
    // stands there.
    void standAt(double at, const std::vector<VideoSpec>& videos = {{"L", Lesson::Long, 130}}) {
        topic(videos);
        turnIn();
        send("thtr1", "L");
        ASSERT_TRUE(pumpUntilHeard("thtr17"));
        send("thtr8");
        ASSERT_TRUE(pumpUntilHeard("thtr9"));
        const std::size_t mark = heard.size();
        // "thtr12" takes a fraction of the length, not seconds: 125.8 of 130 is sent as about
        // 0.968. The 130 is fixed here, so the first of the videos has to be the long clip with
        // that duration.
        send("thtr12", at / 130);
        ASSERT_TRUE(pump([&] { return count("thtr14", mark) > 0 && count("thtr17", mark) > 0; }));
        ASSERT_NEAR(player->time(), at, 0.05);
    }
    // An empty path is returned when nothing was requested; substr(0, 4) on it is valid and gives
    // "", so the mount checks fail rather than throw.
    std::string lastRequest() const {
        const auto paths = requestedPaths();
        return paths.empty() ? "" : paths.back();
    }
};

// The player stands at 125.8 and the switch remembers 125: the fraction is dropped, so the pupil
// hears part of a second again instead of missing something.
TEST_F(QualityTest, ALateSwitchGoesOnAtTheWholeSecond) {
    standAt(125.8);
    EXPECT_EQ(lastRequest().substr(0, 4), "/q3/");
    const std::size_t mark = heard.size();
    click(find("quality_1"));
    EXPECT_EQ(player->quality(), 1);
    EXPECT_EQ(player->pendingPosition(), 125);
    ASSERT_NE(first("thtr2", mark), nullptr);
    EXPECT_EQ(first("thtr2", mark)->a.toText(), "L");
    ASSERT_TRUE(pump([&] { return count("thtr14", mark) > 0 && count("thtr17", mark) > 0; }));
    EXPECT_EQ(lastRequest().substr(0, 4), "/q1/");
    const auto types = typesFrom(mark);
    EXPECT_LT(indexOf(types, "thtr3"), indexOf(types, "thtr13")) << "the seek waits for the start";
    // A seek lands on or a little after the requested second. The upper bound of 125.4 also rules
    // out a return to the old 125.8.
    const double landed = first("thtr14", mark)->a.toNumber();
    EXPECT_GE(landed, 125.0);
    EXPECT_LT(landed, 125.4);
    EXPECT_EQ(player->pendingPosition(), 0);
}

// 0.6 drops to second 0, the same value as no waiting seek: the new stream simply starts and no
// "thtr13" is heard.
TEST_F(QualityTest, AnEarlySwitchStartsFromTheBeginning) {
    standAt(0.6);
    const std::size_t mark = heard.size();
    click(find("quality_2"));
    EXPECT_EQ(player->pendingPosition(), 0);
    ASSERT_TRUE(pumpUntilHeard("thtr17", mark));
    EXPECT_EQ(lastRequest().substr(0, 4), "/q2/");
    EXPECT_EQ(count("thtr13", mark), 0u);
    EXPECT_LT(player->time(), 1.0);
}

TEST_F(QualityTest, TheQualityAlreadyPlayingChangesNothing) {
    standAt(10);
    const std::size_t mark = heard.size();
    const std::size_t requests = requestedPaths().size();
    send("rdo1", "quality_3", "quality");
    send("rdo1", "quality_9", "quality");
    EXPECT_EQ(count("thtr2", mark), 0u);
    EXPECT_EQ(player->quality(), 3);
    pumpFor(200);
    EXPECT_EQ(requestedPaths().size(), requests);
    EXPECT_NEAR(player->time(), 10, 0.05);
}

TEST_F(QualityTest, ASwitchBeforeTheFirstVideoOnlyChoosesItsQuality) {
    topic({{"A"}});
    turnIn();
    send("rdo1", "quality_2", "quality");
    EXPECT_EQ(count("thtr2"), 0u);
    send("thtr1", "A");
    ASSERT_TRUE(pumpUntilHeard("thtr17"));
    EXPECT_EQ(lastRequest().substr(0, 4), "/q2/");
}

// The position a switch returns to belongs to the video it restarted, and only until that
// stream has started or failed.
struct PendingSeekCase {
    const char* name;
    int missing;                     // this quality of L is missing from the server (0: none)
    std::vector<std::string> steps;  // quality radios by name, "next", or "failed" (wait for the popup)
    const char* plays;               // the video that then plays
    const char* quality;             // the mount it is read from
    int seeksTo;                     // the whole second it goes on at; 0: it starts from the beginning
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PendingSeekCase; without it a failure would list the raw bytes of the case.
void PrintTo(const PendingSeekCase& c, std::ostream* out) {
    *out << c.name;
}

class PendingSeekTest : public QualityTest, public testing::WithParamInterface<PendingSeekCase> {};

TEST_P(PendingSeekTest, GoesOnWhereTheSwitchWasOrFromTheBeginning) {
    const PendingSeekCase& c = GetParam();
    // Standing at 100.3 makes 100 the position to remember. M is as long as L, so a seek wrongly
    // carried over to it would be possible and would show.
    standAt(100.3, {{"L", Lesson::Long, 130, "", c.missing}, {"M", Lesson::Long, 130}});
    // Only "failed" pumps. The other steps follow each other without a turn of the loop, so a
    // second one comes before the stream of the first has started.
    for (const std::string& step : c.steps) {
        if (step == "failed")
            ASSERT_TRUE(pump([&] { return popupText() == "视频加载失败"; }));
        else if (step == "next")
            send("thtr22");
        else
            send("rdo1", step, "quality");
    }
    // Set after the last step, so the full buffer awaited is that of the stream this step started.
    // The step's own "thtr2" lies before the mark, which is why the whole log is searched for it.
    const std::size_t mark = heard.size();
    ASSERT_TRUE(pumpUntilHeard("thtr17", mark)) << testing::PrintToString(typesFrom(mark));
    EXPECT_EQ(last("thtr2")->a.toText(), c.plays);
    EXPECT_EQ(lastRequest().substr(0, 4), c.quality);
    if (c.seeksTo == 0) {
        // A seek would have been announced right after the start.
        EXPECT_EQ(count("thtr13", mark), 0u) << testing::PrintToString(typesFrom(mark));
        EXPECT_LT(player->time(), 1.0);
    } else {
        ASSERT_TRUE(pump([&] { return count("thtr14", mark) > 0; }));
        EXPECT_GE(first("thtr14", mark)->a.toNumber(), c.seeksTo);
        EXPECT_LT(first("thtr14", mark)->a.toNumber(), c.seeksTo + 0.4);
    }
    EXPECT_EQ(player->pendingPosition(), 0);
}

// The 100 survives only in the last case: quality_1 is chosen before the stream of quality_2 has
// started, so the waiting position passes on to it. In the first two the failure drops it, in the
// third the step to M does. The chosen quality outlives both, so M is read from /q1/ or /q2/ and
// not from /q3/, where L was playing.
INSTANTIATE_TEST_SUITE_P(
    QualityTest, PendingSeekTest,
    testing::Values(
        PendingSeekCase{"FailedStreamThenNext", 1, {"quality_1", "failed", "next"}, "M", "/q1/", 0},
        PendingSeekCase{
            "FailedStreamThenAnotherQuality", 1, {"quality_1", "failed", "quality_2"}, "L", "/q2/", 0},
        PendingSeekCase{"NextBeforeTheStart", 0, {"quality_2", "next"}, "M", "/q2/", 0},
        PendingSeekCase{"TwoQuickSwitches", 0, {"quality_2", "quality_1"}, "L", "/q1/", 100}),
    [](const testing::TestParamInfo<PendingSeekCase>& param) { return std::string(param.param.name); });

// What the last visit left must not count as something playing: with no video started in this
// visit, the radio only stores its choice and both navigation requests are ignored.
TEST_F(QualityTest, OnANewVisitASwitchBeforeItsFirstVideoOnlyChoosesTheQuality) {
    topic({{"A"}}, 3);
    turnIn();
    send("thtr1", "A");
    ASSERT_TRUE(pumpUntilHeard("thtr3"));
    // The next visit, of another course: "tpc" still names the last visit's video.
    revisit();
    topic({{"B"}, {"C"}}, 8);
    turnIn();
    const std::size_t mark = heard.size();
    const std::size_t requests = requestedPaths().size();
    send("rdo1", "quality_2", "quality");
    send("thtr22");
    send("thtr23");
    EXPECT_EQ(count("thtr2", mark), 0u) << testing::PrintToString(typesFrom(mark));
    EXPECT_EQ(player->quality(), 2);
    pumpFor(200);
    EXPECT_EQ(requestedPaths().size(), requests);
    send("thtr1", "C");
    ASSERT_TRUE(pumpUntilHeard("thtr17", mark));
    EXPECT_EQ(lastRequest().substr(0, 4), "/q2/");
    EXPECT_LT(player->time(), 1.0);
}

// The same clip, its data ending at a given moment while its metadata still says 120.9 s.
class EndTest : public TheaterStage {
protected:
    void addRoutes(httplib::Server& server) override {
        server.Get(R"(/cut/([0-9.]+)\.mp4)",
                   [](const httplib::Request& request, httplib::Response& response) {
                       const double at = std::stod(request.matches[1]);
                       std::ifstream in(lessonclips::folder() + "/" + lessonclips::fileName(Lesson::Odd),
                                        std::ios::binary);
                       std::string bytes((std::istreambuf_iterator<char>(in)), {});
                       // Drops the bytes from the picture at that moment on and keeps the head
                       // with its length. The answer is complete for its shortened size, so the
                       // download ends normally instead of breaking off.
                       bytes.resize(lessonclips::offsetOfPicture(Lesson::Odd, at));
                       response.set_content(bytes, "video/mp4");
                   });
    }
    // Plays the clip cut at `cut` from shortly before it; the event that ends it.
    const Heard* playToTheEnd(const std::string& cut) {
        topic({{"X", Lesson::Odd, 120, http.url("/cut/" + cut + ".mp4")}, {"Y"}});
        turnIn();
        send("thtr1", "X");
        if (!pumpUntilHeard("thtr7"))
            return nullptr;
        EXPECT_EQ(first("thtr7")->a.toInt(), 120);
        if (!pumpUntilHeard("thtr17"))
            return nullptr;
        // Seeks to second 118.6, which leaves 0.8 s before a cut at 119.4 and 1.6 s before one at
        // 120.2, instead of two minutes of playing.
        send("thtr12", 118.6 / 120);
        if (!pump([&] { return count("thtr5") + count("thtr6") > 0; }))
            return nullptr;
        return first("thtr5") ? first("thtr5") : first("thtr6");
    }
};

TEST_F(EndTest, StoppingShortOfTheDurationIsNoEnd) {
    const Heard* end = playToTheEnd("119.4");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->type, "thtr5");
    EXPECT_GT(end->a.toNumber(), 119.2);
    EXPECT_LT(end->a.toNumber(), 120.0);
    EXPECT_EQ(end->b.toInt(), 120);
    pumpFor(300);
    EXPECT_EQ(count("thtr2"), 1u) << "no next video";
}

// 120.2 is still short of the 120.9 in the metadata, but past the whole second 120 that counts, so
// it is an end and Y follows.
TEST_F(EndTest, StoppingAtOrBeyondTheDurationEndsTheVideo) {
    const Heard* end = playToTheEnd("120.2");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->type, "thtr6");
    EXPECT_GE(end->a.toNumber(), 120.0);
    EXPECT_EQ(last("thtr2")->a.toText(), "Y");
}

TEST(ViewportTest, TheVideoSpansTheWidthAtSixteenToNine) {
    struct Case {
        int width, height;
        double y, videoHeight;
    };
    // The height is the width times 9/16 and y centres it: 1280 gives 720, and (1024 - 720) / 2 is
    // 152. A window wider than 16:9 makes y negative, cutting off top and bottom: 2000 gives 1125
    // and -112.5, kept as -112. 1001 gives 563.06, kept as 563, and 68.5 becomes 68.
    for (const Case& c : {Case{1280, 1024, 152, 720}, Case{1920, 1080, 0, 1080}, Case{1600, 900, 0, 900},
                          Case{2000, 900, -112, 1125}, Case{1001, 700, 68, 563}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto r = VideoPlayer::scaleVideoPlayer(c.width, c.height);
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.videoHeight);
    }
}

TEST_F(PlayerTest, ThePlaneFollowsTheWindow) {
    turnIn();
    EXPECT_EQ(player->plane(), &stage.videoPlane());
    EXPECT_EQ(stage.videoPlane().viewport().height, 900);
    stage.setSize(1280, 1024);
    const auto& viewport = stage.videoPlane().viewport();
    EXPECT_EQ(viewport.y, 152);
    EXPECT_EQ(viewport.width, 1280);
    EXPECT_EQ(viewport.height, 720);
    // Turned out: the stream is gone and no longer follows the window.
    page->sendEvent("pag8");
    EXPECT_EQ(player->stream(), nullptr);
    EXPECT_FALSE(player->timeTicking());
    stage.setSize(1920, 1080);
    // A width of 1920 would give 1080; the 720 of the previous size shows that the plane was left
    // alone.
    EXPECT_EQ(stage.videoPlane().viewport().height, 720);
}

}  // namespace
}  // namespace theater_test
