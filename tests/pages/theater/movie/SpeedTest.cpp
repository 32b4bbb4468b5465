// The playback rate: chosen on the dashboard or with "[" and "]", kept for the next run,
// held through seeks, quality switches and the next videos, with every figure in media seconds.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "app/data/PlaybackRate.h"
#include "orvex/ui/elements/radio/Radio.h"
#include "pages/theater/data/ExampleTable.h"
#include "pages/theater/movie/TheaterStage.h"
#include "pages/theater/play/Board.h"
#include "platform/fs/Files.h"

namespace theater_test {
namespace {

using lessonclips::Lesson;
using orvex::ui::elements::radio::Radio;

class SpeedTest : public TheaterStage {
protected:
    // The speed radios that are selected, by name.
    std::vector<std::string> selectedSpeeds() const {
        // All selected radios are collected, in the order of RATES, so comparing with a list of
        // one name also shows that no other speed radio is still selected.
        std::vector<std::string> names;
        for (double rate : app::data::PlaybackRate::RATES) {
            auto* radio = find<Radio>(pages::theater::play::Board::speedName(rate));
            if (radio && radio->selected())
                names.push_back(radio->name());
        }
        return names;
    }
    std::string keptFile() const {
        auto text = platform::fs::readFile(storage.path() / app::data::PlaybackRate::FILE_NAME);
        return text.ok() ? text.value() : "<none>";
    }
    // The requests for a rate a key sent.
    std::vector<double> rateRequestsOf(platform::display::KeyCode key) {
        // Only the requests sent while the key is handled count, as nothing is pumped. An empty
        // result means that the key asked for nothing, not that the player refused.
        const std::size_t mark = heard.size();
        stage.injectKeyDown(key);
        stage.injectKeyUp(key);
        std::vector<double> rates;
        for (std::size_t i = mark; i < heard.size(); ++i)
            if (heard[i].type == "thtr24")
                rates.push_back(heard[i].a.toNumber());
        return rates;
    }
    void playAndStand(const std::vector<VideoSpec>& videos, double at) {
        // This does not turn the page in; the tests do so first, which lets them set a rate before
        // the video starts.
        topic(videos);
        send("thtr1", videos.front().ID);
        ASSERT_TRUE(pumpUntilHeard("thtr17"));
        send("thtr8");
        ASSERT_TRUE(pumpUntilHeard("thtr9"));
        const std::size_t mark = heard.size();
        send("thtr12", at / videos.front().duration);
        ASSERT_TRUE(pump([&] { return count("thtr14", mark) > 0 && count("thtr17", mark) > 0; }));
        ASSERT_NEAR(player->time(), at, 0.05);
    }
};

// A run that starts with a rate kept by the run before.
class KeptSpeedTest : public SpeedTest {
protected:
    void SetUp() override {
        // The file has to be there before the base SetUp, after which the radios already show the
        // rate. The temporary stream is closed at the end of the statement, so the text is written
        // out by then.
        std::ofstream(storage.path() / app::data::PlaybackRate::FILE_NAME) << R"({"rate":2})";
        SpeedTest::SetUp();
    }
};

TEST_F(KeptSpeedTest, TheKeptRateHoldsFromTheStartAndTheRadiosShowIt) {
    EXPECT_EQ(selectedSpeeds(), std::vector<std::string>{"speed_200"}) << "before the stream exists";
    turnIn();
    EXPECT_DOUBLE_EQ(player->stream()->rate(), 2.0);
    ASSERT_NE(last("thtr25"), nullptr);
    EXPECT_DOUBLE_EQ(last("thtr25")->a.toNumber(), 2.0);
    EXPECT_EQ(selectedSpeeds(), std::vector<std::string>{"speed_200"});
    // A radio selected to show a rate must not act as a pupil's choice, or announcing a rate would
    // bring a new request for it.
    EXPECT_EQ(count("thtr24"), 0u) << "showing the rate asks for nothing";
    EXPECT_EQ(find<Radio>("quality_3")->selected(), true) << "the quality radios are another group";
}

TEST_F(SpeedTest, ARadioChoosesTheRateAndKeepsIt) {
    turnIn();
    EXPECT_EQ(selectedSpeeds(), std::vector<std::string>{"speed_100"});
    EXPECT_EQ(keptFile(), "<none>");
    click(find("speed_150"));
    ASSERT_EQ(count("thtr24"), 1u);
    EXPECT_DOUBLE_EQ(last("thtr24")->a.toNumber(), 1.5);
    EXPECT_DOUBLE_EQ(player->stream()->rate(), 1.5);
    EXPECT_DOUBLE_EQ(last("thtr25")->a.toNumber(), 1.5);
    EXPECT_EQ(selectedSpeeds(), std::vector<std::string>{"speed_150"});
    EXPECT_EQ(keptFile(), R"({"rate":1.5})");
    EXPECT_EQ(player->quality(), 3) << "a speed radio is no quality";

    // Not listed, or already playing: nothing changes and nothing is written again.
    const std::size_t mark = heard.size();
    send("thtr24", 1.3);
    send("thtr24", 1.5);
    send("thtr24", "fast");
    EXPECT_EQ(count("thtr25", mark), 0u);
    EXPECT_DOUBLE_EQ(player->stream()->rate(), 1.5);
}

TEST_F(SpeedTest, BracketKeysStepTheRateAndStopAtTheEnds) {
    turnIn();
    // The keys walk from 1 to 1.25, back to 1 and down to 0.75. At an end the key sends no request
    // at all instead of repeating the rate.
    EXPECT_EQ(rateRequestsOf(']'), std::vector<double>{1.25});
    EXPECT_DOUBLE_EQ(player->stream()->rate(), 1.25);
    EXPECT_EQ(selectedSpeeds(), std::vector<std::string>{"speed_125"}) << "the radios follow the keys";
    EXPECT_EQ(rateRequestsOf('['), std::vector<double>{1.0});
    EXPECT_EQ(rateRequestsOf('['), std::vector<double>{0.75});
    EXPECT_TRUE(rateRequestsOf('[').empty()) << "nothing below 0.75";
    EXPECT_DOUBLE_EQ(player->stream()->rate(), 0.75);

    send("thtr24", 2.0);
    EXPECT_TRUE(rateRequestsOf(']').empty()) << "nothing above 2";
    EXPECT_DOUBLE_EQ(player->stream()->rate(), 2.0);
    EXPECT_EQ(selectedSpeeds(), std::vector<std::string>{"speed_200"});
    EXPECT_EQ(keptFile(), R"({"rate":2.0})");
}

TEST_F(SpeedTest, TheRateHoldsThroughASeekAQualitySwitchAndTheNextVideo) {
    turnIn();
    send("thtr24", 2.0);
    playAndStand({{"L", Lesson::Long, 130}, {"A"}}, 60.4);
    EXPECT_DOUBLE_EQ(player->stream()->rate(), 2.0) << "after a seek";
    // At double rate a position counted in playing time would be 30.2 here; 60.4 shows that the
    // rate does not enter into it.
    EXPECT_NEAR(last("thtr14")->a.toNumber(), 60.4, 0.05) << "the seek lands in media seconds";

    std::size_t mark = heard.size();
    click(find("quality_1"));
    ASSERT_TRUE(pump([&] { return count("thtr14", mark) > 0 && count("thtr17", mark) > 0; }));
    EXPECT_EQ(player->quality(), 1);
    EXPECT_DOUBLE_EQ(player->stream()->rate(), 2.0) << "after a quality switch";
    EXPECT_NEAR(player->time(), 60.0, 0.5) << "on at the whole second, in media seconds";

    mark = heard.size();
    send("thtr22");
    ASSERT_TRUE(pumpUntilHeard("thtr17", mark));
    EXPECT_EQ(first("thtr2", mark)->a.toText(), "A");
    EXPECT_DOUBLE_EQ(player->stream()->rate(), 2.0) << "in the next video";
    EXPECT_EQ(selectedSpeeds(), std::vector<std::string>{"speed_200"});
    ASSERT_TRUE(pumpUntilHeard("thtr6", mark));
    // At rate 2 the 2 s clip runs for about one second, yet its end is still reported at 2.0 or
    // later.
    EXPECT_GE(last("thtr6")->a.toNumber(), 2.0) << "the end of the video is its media length";
    EXPECT_EQ(last("thtr6")->b.toInt(), 2);
}

class SpeedExampleTest : public SpeedTest, public ::testing::WithParamInterface<double> {};

TEST_P(SpeedExampleTest, AnExampleFallsDueAtItsMediaSecond) {
    const double rate = GetParam();
    turnIn();
    send("thtr24", rate);
    // Stands 1.5 s before the example, whose time of 12000 ms is second 12, so that playing has to
    // cross that second.
    playAndStand({{"L", Lesson::Long, 130}}, 10.5);
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(
        R"(<video><movie id="L" duration="130"><exam id="9" time="12000"/></movie></video>)"));
    // The nodes are handles into xml and own nothing, so the document has to stay alive while they
    // are used.
    std::vector<pugi::xml_node> children;
    for (auto child : xml.document_element().children()) children.push_back(child);
    pages::theater::data::ExampleTable::instance()->parseExamples(children);

    const std::size_t mark = heard.size();
    send("thtr10");
    ASSERT_TRUE(pumpUntilHeard("exma1", mark));
    EXPECT_DOUBLE_EQ(player->stream()->rate(), rate);
    // The tick that made it due is the first past second 12, in media seconds. The player
    // handles its tick before the stage hears it, so that tick is recorded after "exma1".
    double before = 0, due = -1;
    std::size_t i = mark;
    // Needs no bound check because "exma1" is known to be in the log after the mark. It leaves the
    // last tick before the example; the loop below goes on from the same place and takes the first
    // tick after it.
    for (; heard[i].type != "exma1"; ++i)
        if (heard[i].type == "thtr4")
            before = heard[i].a.toNumber();
    for (; i < heard.size() && due < 0; ++i)
        if (heard[i].type == "thtr4")
            due = heard[i].a.toNumber();
    EXPECT_LT(before, 12.0);
    EXPECT_GE(due, 12.0);
    // At rate 2 the limit is 12.75, at 0.75 it is 12.4375: a quarter second of playing covers more
    // media time at a higher rate, and the fixed 0.25 is slack.
    EXPECT_LT(due, 12.0 + 0.25 * rate + 0.25) << "no later than about one tick of playing";
    ASSERT_TRUE(pumpUntilHeard("thtr9", mark));
    EXPECT_NEAR(player->time(), due, 0.25 * rate + 0.25) << "the video stops at the example";
}

// The slowest and the fastest rate, one on each side of normal speed, so a mix-up of playing time
// and media time would show in either direction.
INSTANTIATE_TEST_SUITE_P(Rates, SpeedExampleTest, ::testing::Values(0.75, 2.0));

}  // namespace
}  // namespace theater_test
