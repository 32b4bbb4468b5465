// Keys steer the video while the theater shows, as the same requests the controls send.

#include <gtest/gtest.h>

#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/pin/Pin.h"
#include "pages/theater/movie/TheaterStage.h"
#include "platform/display/KeyboardEvent.h"

namespace theater_test {
namespace {

using lessonclips::Lesson;
namespace keys = platform::display::keys;

class KeyboardTest : public TheaterStage {
protected:
    void playLong() {
        topic({{"L", Lesson::Long, 130}});
        turnIn();
        send("thtr1", "L");
        ASSERT_TRUE(pumpUntilHeard("thtr17"));
    }
    // The requests a key sent.
    std::vector<std::string> requestsOf(platform::display::KeyCode key) {
        const std::size_t mark = heard.size();
        stage.injectKeyDown(key);
        stage.injectKeyUp(key);
        std::vector<std::string> sent;
        for (const auto& type : typesFrom(mark))
            if (type == "thtr8" || type == "thtr10" || type == "thtr12" || type == "sond3" ||
                type == "sond4" || type == "sond5")
                sent.push_back(type);
        return sent;
    }
};

TEST_F(KeyboardTest, SpacePausesAndResumes) {
    playLong();
    EXPECT_EQ(requestsOf(keys::Space), std::vector<std::string>{"thtr8"});
    ASSERT_TRUE(pumpUntilHeard("thtr9"));
    EXPECT_FALSE(find<orvex::ui::elements::pin::Pin>("play")->selected()) << "the play pin follows";
    EXPECT_EQ(requestsOf(keys::Space), std::vector<std::string>{"thtr10"});
    ASSERT_TRUE(pumpUntilHeard("thtr11"));
    EXPECT_TRUE(find<orvex::ui::elements::pin::Pin>("play")->selected());
}

TEST_F(KeyboardTest, LeftAndRightSeekFiveSecondsWithinTheVideo) {
    playLong();
    send("thtr8");
    ASSERT_TRUE(pumpUntilHeard("thtr9"));
    const double at = player->time();
    ASSERT_EQ(requestsOf(keys::Right), std::vector<std::string>{"thtr12"});
    EXPECT_NEAR(last("thtr12")->a.toNumber(), (at + 5) / 130, 1e-9);
    ASSERT_EQ(requestsOf(keys::Left), std::vector<std::string>{"thtr12"});
    // Held at the start: from where the first seek stood (5 s, or a hair past it when that seek
    // has already landed on a later picture) five seconds back is the start, never before it.
    EXPECT_GE(last("thtr12")->a.toNumber(), 0.0);
    EXPECT_NEAR(last("thtr12")->a.toNumber(), 0.0, 0.05 / 130) << "held at the start";
    // The first seek may still be under way when the second is asked for: then its own end
    // comes first and shows 5 s. The second one lands at the start after it.
    const std::size_t mark = heard.size();
    EXPECT_TRUE(pump([&] { return count("thtr14", mark) > 0 && player->time() < 0.3; }))
        << "at " << player->time() << " s after " << count("thtr14", mark) << " seek ends";
}

TEST_F(KeyboardTest, UpDownAndMSetTheVolumeLikeTheBoard) {
    turnIn();
    ASSERT_EQ(requestsOf(keys::Down), std::vector<std::string>{"sond3"});
    EXPECT_DOUBLE_EQ(player->volume(), 0.9);
    ASSERT_EQ(requestsOf(keys::Up), std::vector<std::string>{"sond3"});
    ASSERT_EQ(requestsOf(keys::Up), std::vector<std::string>{"sond3"});
    EXPECT_DOUBLE_EQ(player->volume(), 1.0) << "held at the top";

    auto* mute = find<orvex::ui::elements::pin::Pin>("mute");
    ASSERT_EQ(requestsOf('m'), std::vector<std::string>{"sond4"});
    EXPECT_DOUBLE_EQ(player->volume(), 0.0);
    EXPECT_TRUE(mute->selected()) << "the mute pin shows it";
    ASSERT_EQ(requestsOf('m'), std::vector<std::string>{"sond5"});
    EXPECT_DOUBLE_EQ(player->volume(), 1.0);
    EXPECT_FALSE(mute->selected());
}

TEST_F(KeyboardTest, KeysRestWhileAPageCoversThePlayer) {
    turnIn();
    orvex::factory::Factory::instance().addTemplate("test/Cover.xml",
                                                    R"(<Element x="0" y="0" width="100%" height="100%"/>)");
    auto* cover = orvex::factory::Factory::instance().findTemplate("test.Cover")->createElement(page);
    ASSERT_NE(cover, nullptr);
    for (auto key : {keys::Space, keys::Right, keys::Up, platform::display::KeyCode('m')})
        EXPECT_TRUE(requestsOf(key).empty());
    cover->removeFromStage();
    EXPECT_EQ(requestsOf(keys::Space), std::vector<std::string>{"thtr8"});
}

}  // namespace
}  // namespace theater_test
