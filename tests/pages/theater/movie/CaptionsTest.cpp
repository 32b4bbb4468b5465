// The captions of a lesson video: fetched from the `captions` address of its movie, shown at
// the stream's media time (after seeks, at rate 2, through a quality switch and on the next
// video), hidden while a page lies above the player, and turned on and off by the dashboard's
// pin and the key C, the choice kept for the next run.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "orvex/events/OVEvent.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/pin/Pin.h"
#include "pages/theater/movie/CaptionChoice.h"
#include "pages/theater/movie/CaptionLoader.h"
#include "pages/theater/movie/Captions.h"
#include "pages/theater/movie/TheaterStage.h"
#include "pages/theater/play/Board.h"
#include "platform/fs/Files.h"
#include "platform/net/HttpClient.h"
#include "platform/text/TextField.h"

namespace theater_test {
namespace {

using lessonclips::Lesson;
using orvex::ui::elements::pin::Pin;
using pages::theater::movie::CaptionChoice;
using pages::theater::movie::CaptionLoader;
using pages::theater::movie::Captions;

// The second and third cues overlap from 4 to 5 s and nothing is due between 6 and 60 s, so one
// file covers a single cue, two at once and a long gap. The italic tags in the third cue must not
// reach the shown text.
constexpr const char* LESSON_CAPTIONS =
    "WEBVTT\n\n"
    "00:01.000 --> 00:03.000\n一\n\n"
    "00:03.000 --> 00:05.000\n二\n\n"
    "00:04.000 --> 00:06.000\n<i>重叠</i>\n\n"
    "01:00.000 --> 01:02.000\n六十秒\n";

// The cue starts at 0 and lasts as long as the two-second clip it is used with, so it is due
// without a seek.
constexpr const char* NEXT_CAPTIONS = "WEBVTT\n\n00:00.000 --> 00:02.000\n下一个视频\n";

// An hour of cues: larger than what is read on the loop thread.
std::string hourOfCues() {
    std::string text = "WEBVTT\n\n";
    // Cue i starts at 1.8 * i seconds cut down to a whole second and lasts 0.8 s: cue 20 starts at
    // 36 s, cue 1999 at 3598 s. Starts lie one or two seconds apart, so no two cues overlap and
    // each moment has one expected text at most.
    for (int i = 0; i < 2000; ++i) {
        const int start = i * 18 / 10;
        char timing[64];
        std::snprintf(timing, sizeof timing, "%02d:%02d:%02d.000 --> %02d:%02d:%02d.800\n", start / 3600,
                      start / 60 % 60, start % 60, start / 3600, start / 60 % 60, start % 60);
        // One operand has to be a std::string, because a char array and a literal cannot be added.
        text += timing + std::string("第") + std::to_string(i) + "句，同学们请看黑板上的这道题。\n\n";
    }
    return text;
}

class CaptionsTest : public TheaterStage {
protected:
    void addRoutes(httplib::Server& server) override {
        // The handler keeps its own copy of the text, since it answers requests long after this
        // call has returned.
        auto serve = [&server](const std::string& path, std::string text) {
            server.Get(path, [text](const httplib::Request&, httplib::Response& response) {
                response.set_content(text, "text/vtt");
            });
        };
        serve("/captions/lesson.vtt", LESSON_CAPTIONS);
        serve("/captions/next.vtt", NEXT_CAPTIONS);
        serve("/captions/hour.vtt", hourOfCues());
        // The length is given because the bytes contain zeros: without it the string would end
        // after the first 8 of its 16 bytes.
        serve("/captions/picture.vtt", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    }

    VideoSpec lesson(const std::string& captions = "/captions/lesson.vtt") {
        VideoSpec spec{"A", Lesson::Long, 130};
        if (!captions.empty())
            spec.captions = http.url(captions);
        return spec;
    }
    Captions* captions() const { return player->captions(); }
    // A missing element and an invisible one both read as "<hidden>", which keeps them apart from
    // a visible element with empty text.
    std::string shown() const {
        auto* element = captions();
        return element && element->visible() ? element->shownText() : "<hidden>";
    }
    Pin* pin() const { return find<Pin>("captions"); }

    void SetUp() override {
        TheaterStage::SetUp();
        // These types are recorded with all three data values, so that tests can search them in
        // heard from a mark and check what they carried.
        for (const char* type : {"thtr26", "thtr27", "thtr28"})
            stage.addEventListener(type, [this](platform::display::Event& event) {
                if (auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event))
                    heard.push_back({ov->type(), ov->dataA, ov->dataB, ov->dataC});
            });
    }

    platform::net::HttpClient client{loop};

    // Plays the topic's first video and waits until its captions have been read.
    void playWithCaptions(const std::vector<VideoSpec>& videos) {
        turnIn();
        topic(videos);
        send("thtr1", videos.front().ID);
        ASSERT_TRUE(pumpUntilHeard("thtr17"));
        // The captions come by a request of their own, so a playing video does not mean they have
        // been read. On a timeout the last trace is printed as a hint to the cause.
        ASSERT_TRUE(pump([&] { return player->captionsAvailable(); }, 5000))
            << (traces.empty() ? "" : traces.back());
    }
    // Paused at `at` media seconds, a few frames later.
    void standAt(double at) {
        // Taken before the request, so that the end of an earlier seek cannot pass for the end of
        // this one.
        const std::size_t mark = heard.size();
        // The request takes a fraction of the duration, not seconds: 1.5 s of a 130 s video is
        // about 0.0115.
        send("thtr12", at / player->duration());
        ASSERT_TRUE(pump([&] { return count("thtr14", mark) > 0 && count("thtr17", mark) > 0; }));
        loop.runFrames(2);
        ASSERT_NEAR(player->time(), at, 0.05);
    }
};

TEST_F(CaptionsTest, TheShownTextIsTheCueOfTheMediaTimeAfterEverySeek) {
    playWithCaptions({lesson()});
    // Paused first, so that the media time stands still between a seek and the check of its text.
    send("thtr8");
    ASSERT_TRUE(pumpUntilHeard("thtr9"));
    // The times jump forward and back, as from 61 s to 2 s, so a lookup that only moves on through
    // the cues would fail. At 4.5 s both overlapping cues are due and are joined in order of their
    // start.
    const std::vector<std::pair<double, std::string>> table{
        {0.5, ""},         {1.5, "一"},      {3.5, "二"}, {4.5, "二\n重叠"}, {5.5, "重叠"},
        {7.0, "<hidden>"}, {61.0, "六十秒"}, {2.0, "一"}, {62.5, "<hidden>"}};
    for (const auto& [at, text] : table) {
        standAt(at);
        EXPECT_EQ(shown(), text == "" ? "<hidden>" : text) << "at " << at;
    }
}

TEST_F(CaptionsTest, AtRateTwoTheCaptionChangesAtTheCueTime) {
    playWithCaptions({lesson()});
    send("thtr24", 2.0);
    ASSERT_TRUE(pump([&] { return shown() == "二"; }));
    // Within a frame of the cue's start at rate 2 (16 ms of wall time, 32 ms of media time),
    // and the time the test reads after the frame.
    EXPECT_GE(player->time(), 3.0);
    EXPECT_LT(player->time(), 3.1);
    // The event carries the text, a flag and the cue's own start. That start is exactly 3.0, while
    // the player's time may already be a little past it.
    const Heard* change = last("thtr28");
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->a.toText(), "二");
    EXPECT_TRUE(change->b.toBool()) << "shown in the first frame after the cue started";
    EXPECT_DOUBLE_EQ(change->c.toNumber(), 3.0) << "the start of the cue that came";
}

TEST_F(CaptionsTest, TheNextVideoShowsItsOwnCaptionsAndAQualitySwitchKeepsTheRead) {
    VideoSpec next{"B", Lesson::Short, 2};
    next.captions = http.url("/captions/next.vtt");
    playWithCaptions({lesson(), next});
    standAt(1.5);
    ASSERT_EQ(shown(), "一");
    send("rdo1", "quality_1");
    ASSERT_TRUE(pumpUntilHeard("thtr14"));
    ASSERT_TRUE(pump([&] { return shown() == "一"; }));
    const auto paths = requestedPaths();
    // Counted over the whole test: one request means that the switch to the other quality went on
    // with the cues already read.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/captions/lesson.vtt"), 1);

    send("thtr22");
    ASSERT_TRUE(pump([&] { return shown() == "下一个视频"; }));
}

TEST_F(CaptionsTest, APageAboveThePlayerHidesThemUntilItGoes) {
    playWithCaptions({lesson()});
    standAt(1.5);
    ASSERT_EQ(shown(), "一");
    auto* cover =
        orvex::factory::Factory::instance().findTemplate("theater.movie.Loading")->createElement(page);
    // The captions take notice of the cover in a frame, so one has to run before the check, and
    // another after the cover goes.
    loop.runFrames(1);
    EXPECT_EQ(shown(), "<hidden>");
    cover->removeFromStage();
    loop.runFrames(1);
    EXPECT_EQ(shown(), "一");
}

TEST_F(CaptionsTest, ThePinAndTheKeyTurnThemOffAndOnAndTheChoiceIsKept) {
    playWithCaptions({lesson()});
    standAt(1.5);
    ASSERT_TRUE(pin()->selected()) << "on by default";
    click(pin());
    loop.runFrames(1);
    EXPECT_EQ(shown(), "<hidden>");
    EXPECT_FALSE(pin()->selected());
    // The file is compared as exact text, so a change to its format or spacing fails here too.
    EXPECT_EQ(platform::fs::readFile(CaptionChoice::file()).value(), R"({"shown":false})");

    const std::size_t mark = heard.size();
    stage.injectKeyDown('c');
    stage.injectKeyUp('c');
    loop.runFrames(1);
    EXPECT_EQ(shown(), "一");
    EXPECT_TRUE(pin()->selected()) << "the pin follows the key";
    ASSERT_NE(first("thtr27", mark), nullptr);
    EXPECT_TRUE(first("thtr27", mark)->a.toBool());
    EXPECT_EQ(platform::fs::readFile(CaptionChoice::file()).value(), R"({"shown":true})");
}

class KeptOffCaptionsTest : public CaptionsTest {
protected:
    void SetUp() override {
        // Written before the base SetUp, because the pin must already show the kept choice when
        // that returns.
        std::ofstream(storage.path() / CaptionChoice::FILE_NAME) << R"({"shown":false})";
        CaptionsTest::SetUp();
    }
};

TEST_F(KeptOffCaptionsTest, ANewRunStartsWithThemOff) {
    EXPECT_FALSE(pin()->selected()) << "before the stream exists";
    playWithCaptions({lesson()});
    standAt(1.5);
    EXPECT_EQ(shown(), "<hidden>");
    EXPECT_FALSE(pin()->selected());
}

TEST_F(CaptionsTest, TheToggleIsDimmedForAVideoWithoutCaptionsOrWithBrokenOnes) {
    VideoSpec plain{"B", Lesson::Short, 2};
    VideoSpec broken{"C", Lesson::Short, 2};
    broken.captions = http.url("/captions/picture.vtt");
    // The first video has working captions, which gives the undimmed pin to compare with before
    // the other two are reached.
    playWithCaptions({lesson(), plain, broken});
    EXPECT_DOUBLE_EQ(pin()->alpha(), 1.0);
    const std::size_t mark = heard.size();
    send("thtr22");
    ASSERT_TRUE(pumpUntilHeard("thtr27", mark));
    EXPECT_DOUBLE_EQ(pin()->alpha(), pages::theater::play::Board::DIMMED);
    EXPECT_EQ(shown(), "<hidden>");

    // Emptied so that the expected trace can only come from the video started next.
    traces.clear();
    send("thtr22");
    const std::string expected =
        "The captions are not shown: " + broken.captions + ": not WebVTT or SRT captions";
    EXPECT_TRUE(pump([&] { return std::find(traces.begin(), traces.end(), expected) != traces.end(); }, 3000))
        << testing::PrintToString(traces);
    EXPECT_DOUBLE_EQ(pin()->alpha(), pages::theater::play::Board::DIMMED);
    EXPECT_EQ(popupText(), "") << "no error for the pupil";
    click(pin());
    EXPECT_FALSE(CaptionChoice::shown()) << "a dimmed pin still keeps the choice";
}

TEST_F(CaptionsTest, AnHourOfCuesIsReadOffTheLoopAndShown) {
    // If the limit grew past this text, it would be read on the loop and the test would no longer
    // cover the other path.
    ASSERT_GT(hourOfCues().size(), CaptionLoader::READ_ON_LOOP_BYTES);
    playWithCaptions({lesson("/captions/hour.vtt")});
    standAt(36.5);  // cue 20 runs from 36 s to 36.8 s
    EXPECT_EQ(shown(), "第20句，同学们请看黑板上的这道题。");
}

TEST_F(CaptionsTest, TheyStandAboveTheProgressBarAtMostThreeLinesWithinEightyPercent) {
    playWithCaptions({lesson()});
    auto* element = captions();
    std::string longLine;
    for (int i = 0; i < 3; ++i) longLine += "同学们，我们一起来认识十一到二十的数。";
    // The lines are handed over directly, without cues or a seek. The first needs two rows at this
    // width, so the three lines would fill four rows, one above the limit, and the whole last line
    // is left out.
    element->show({longLine, "第二行", "第三行"});
    auto* field = element->label()->field();
    EXPECT_EQ(field->numLines(), 3) << "the long line wraps in two; the last line is dropped";
    EXPECT_EQ(element->shownText(), longLine + "\n第二行");
    const double pageHeight = page->height();
    // Both bounds are taken in the page's coordinates, so they can be compared with its width and
    // height.
    const auto box = element->box()->getBounds(page);
    const auto text = element->label()->getBounds(page);
    EXPECT_LE(box.width, 0.8 * page->width() + 2 * Captions::PADDING_X + 1);
    EXPECT_NEAR(box.x + box.width / 2, page->width() / 2, 1);
    EXPECT_NEAR(box.y + box.height, pageHeight - Captions::BOTTOM_CLEARANCE, 1);
    EXPECT_LE(text.y + text.height, pageHeight - Captions::BOTTOM_CLEARANCE) << "clear of the progress bar";
    // The text height divided by the number of lines is the height of one row. The box may hold
    // three of them plus the padding above and below, with one unit for rounding.
    EXPECT_LE(box.height, 3 * field->textHeight() / field->numLines() + 2 * Captions::PADDING_Y + 1);

    // A second call replaces the first text completely: the row count falls from three to two and
    // nothing of the long line remains.
    element->show({"同学们好", "今天我们学习"});
    EXPECT_EQ(field->numLines(), 2);
    EXPECT_EQ(element->shownText(), "同学们好\n今天我们学习");
    EXPECT_GT(field->textWidth(), 0);
}

}  // namespace
}  // namespace theater_test
