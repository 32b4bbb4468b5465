// The volume board: its pointer's level and drag, and the mute pin.

#include <gtest/gtest.h>

#include "orvex/ui/elements/pin/Pin.h"
#include "pages/theater/movie/TheaterStage.h"
#include "pages/theater/sound/Pointer.h"

namespace theater_test {
namespace {

using orvex::ui::elements::pin::Pin;
using pages::theater::sound::Pointer;

// Works on the stage that TheaterStage sets up and keeps two raw pointers into its tree, the knob
// and the mute pin. expectLevelAt compares the knob with the level picture, so one call shows that
// the two still agree.
class VolumeTest : public TheaterStage {
protected:
    void SetUp() override {
        TheaterStage::SetUp();
        turnIn();
        mute = find<Pin>("mute");
        auto* level = find("duration2");
        ASSERT_NE(level, nullptr);
        // The knob is found by its place, as the last child of the level picture's parent. Were a
        // child of another type added after it, the cast would give null and the assertion below
        // would end the set-up.
        knob = dynamic_cast<Pointer*>(
            level->parentElement()->getChildAt(level->parentElement()->numChildren() - 1));
        ASSERT_NE(knob, nullptr);
        ASSERT_NE(mute, nullptr);
    }
    // The level picture fills the track from the knob down.
    void expectLevelAt(double y) {
        EXPECT_DOUBLE_EQ(knob->y(), y);
        EXPECT_DOUBLE_EQ(find("duration2")->y(), y);
        EXPECT_DOUBLE_EQ(find("duration2")->height(), knob->bottom() - y);
    }
    Pointer* knob = nullptr;
    Pin* mute = nullptr;
};

TEST_F(VolumeTest, TheKnobStartsAtTheTopAndDragsTheVolume) {
    // Track: y 20, 350 - 85 = 265 high.
    EXPECT_DOUBLE_EQ(knob->top(), 20);
    EXPECT_DOUBLE_EQ(knob->bottom(), 285);
    expectLevelAt(20);
    const auto bounds = knob->getBounds(&stage);
    const double x = bounds.x + 5, y = bounds.y + 5;
    std::size_t mark = heard.size();
    stage.injectPointerDown(x, y);
    EXPECT_EQ(count("sond6", mark), 1u);
    EXPECT_EQ(count("figr3", mark), 1u);
    EXPECT_DOUBLE_EQ(first("figr3", mark)->a.toNumber(), 1.0) << "the overlay shows the stream's volume";
    // A quarter of the 265 high track is 66.25, so the volume falls from 1 to 1 - 66.25 / 265 =
    // 0.75.
    stage.injectPointerMove(x, y + 265.0 / 4);
    stage.flushPointerMove();
    EXPECT_DOUBLE_EQ(last("sond7")->a.toNumber(), 0.75);
    // Far past the end of the track the knob stays at its bottom, 285, where the level picture's
    // height is 285 - 285 = 0.
    stage.injectPointerMove(x, y + 1000);
    stage.flushPointerMove();
    expectLevelAt(285);
    mark = heard.size();
    stage.injectPointerUp(x, y + 1000);
    ASSERT_NE(first("sond3", mark), nullptr);
    EXPECT_DOUBLE_EQ(first("sond3", mark)->a.toNumber(), 0.0);
    EXPECT_DOUBLE_EQ(player->volume(), 0.0);
    EXPECT_EQ(player->overlay(), nullptr);
}

TEST_F(VolumeTest, TheMutePinSilencesAndGivesTheVolumeBack) {
    send("sond3", 0.6);
    expectLevelAt(knob->levelOf(0.6));
    std::size_t mark = heard.size();
    click(mute);
    EXPECT_EQ(first("sond4", mark)->type, "sond4");
    EXPECT_TRUE(knob->muted());
    EXPECT_DOUBLE_EQ(player->volume(), 0.0);
    expectLevelAt(285);
    // A muted knob cannot be dragged.
    const auto bounds = knob->getBounds(&stage);
    mark = heard.size();
    stage.injectPointerDown(bounds.x + 5, bounds.y + 5);
    stage.injectPointerUp(bounds.x + 5, bounds.y + 5);
    EXPECT_EQ(count("sond6", mark), 0u);
    mark = heard.size();
    click(mute);
    // Unmuting brings back 0.6, the volume from before the mute, although the player's own volume
    // was 0 in between.
    ASSERT_NE(first("sond5", mark), nullptr);
    EXPECT_DOUBLE_EQ(first("sond5", mark)->a.toNumber(), 0.6);
    EXPECT_DOUBLE_EQ(player->volume(), 0.6);
    EXPECT_FALSE(knob->muted());
    expectLevelAt(knob->levelOf(0.6));
}

}  // namespace
}  // namespace theater_test
