/*
 * Drives a frame animation on a headless stage, where time passes only when the test advances the
 * loop. The cases follow one timer through its life: it steps and wraps, ends by itself when
 * looping is off, and stops when the object leaves the stage.
 */
#include "platform/display/AnimatedBitmap.h"

#include <gtest/gtest.h>

#include "support/HeadlessStage.h"

using namespace platform::display;
using platform::render::Color;
using platform::render::PixelBuffer;

namespace {

// Each frame has its own red value, 0, 40, 80 and so on, so a rendered pixel tells which frame is
// shown. Red fits its 8 bits for up to 7 frames.
std::vector<platform::render::SharedPixels> frames(int n) {
    std::vector<platform::render::SharedPixels> out;
    for (int i = 0; i < n; ++i)
        out.push_back(PixelBuffer::solid(4, 4, Color{std::uint8_t(i * 40), 0, 0, 255}));
    return out;
}

}  // namespace

TEST(AnimatedBitmap, PlaysAtItsFrameRateAndWraps) {
    test::HeadlessStage h(8, 8);
    auto* anim = h.stage().addChild(std::make_unique<AnimatedBitmap>(frames(3), 10));  // 100 ms a frame
    EXPECT_EQ(anim->currentFrame(), 1);
    anim->play();
    // Two steps fit into 250 ms, taking frame 1 to 3. The next 100 ms bring the third step, at 300
    // ms, which wraps to 1.
    h.loop().advance(250);
    EXPECT_EQ(anim->currentFrame(), 3);
    h.loop().advance(100);
    EXPECT_EQ(anim->currentFrame(), 1);
    anim->stop();
    h.loop().advance(1000);
    EXPECT_EQ(anim->currentFrame(), 1);
    EXPECT_EQ(h.frame().at(1, 1), (Color{0, 0, 0, 255}));
    anim->gotoAndStop(3);
    EXPECT_EQ(h.frame().at(1, 1), (Color{80, 0, 0, 255}));
    anim->gotoAndStop(99);  // clamped
    EXPECT_EQ(anim->currentFrame(), 3);
}

TEST(AnimatedBitmap, NonLoopingPlayStopsAtTheEndWithANotification) {
    test::HeadlessStage h(8, 8);
    auto* anim = h.stage().addChild(std::make_unique<AnimatedBitmap>(frames(3), 10));
    anim->setLooping(false);
    int completes = 0;
    anim->addEventListener(AnimatedBitmap::COMPLETE, [&](Event&) { ++completes; });
    // One step leads from frame 2 to the last, and the time left over must not bring a second
    // notification.
    anim->gotoAndPlay(2);
    h.loop().advance(1000);
    EXPECT_EQ(anim->currentFrame(), 3);
    EXPECT_FALSE(anim->playing());
    EXPECT_EQ(completes, 1);
}

TEST(AnimatedBitmap, RemovalStopsItsTimer) {
    test::HeadlessStage h(8, 8);
    auto* anim = h.stage().addChild(std::make_unique<AnimatedBitmap>(frames(3), 10));
    anim->play();
    h.stage().removeChild(anim);
    EXPECT_FALSE(anim->playing());  // memory still there until the loop's next turn
    h.loop().advance(1000);         // a timer left running would touch released memory (sanitizer build)
    EXPECT_EQ(DisplayObject::pendingReleaseCount(), 0u);
}
