/*
 * Drives a scrolling effect with simulated pointer, wheel, event and frame input, then checks
 * where the content element ends up. All tests but the one on direction parameters start with
 * `build`, which makes a clipped viewport with a single effect and stores the raw pointers the
 * helpers use. The roller moves `content` by negative offsets: 0 is the start, and viewport size
 * minus content size is the end. Drags act as soon as a move is flushed, while inertia and
 * requested rolls advance as the loop runs frames.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "orvex/events/EffectEventType.h"
#include "orvex/events/ElementEventType.h"
#include "orvex/ui/controls/ControlsTestbed.h"

namespace {

using controls_test::ControlsTestbed;
using orvex::events::EffectEventType;
using orvex::events::ElementEventType;
using orvex::ui::effects::roller::Roller;
using orvex::ui::elements::element::Element;

// Lies far beyond the range of the content built here, so a request for it has to end at the
// bound, for example -400 for 1000 px of content in the 600 px viewport.
constexpr std::int64_t FAR_END = std::numeric_limits<std::int32_t>::min();

// A 400 x 600 viewport at (100, 0) whose content is `contentHeight` high.
class RollerTest : public ::testing::Test {
protected:
    // The content element has no size in the markup and its extent follows the `rows` picture, so
    // `contentHeight` fixes the range: 1000 gives 600 - 1000 = -400. The function returns void
    // because the ASSERT macros leave it with a plain return.
    void build(int contentHeight, const std::string& direction = "|", int contentWidth = 400) {
        viewport = bed.make<Element>(
            "<Element name=\"list\" x=\"100\" y=\"0\" width=\"400\" height=\"600\" clipping=\"true\" "
            "effects=\"Rolling:" +
            direction +
            "\">"
            "<Element name=\"content\" x=\"0\" y=\"0\" width=\"\" height=\"\">"
            "<Picture name=\"rows\" x=\"0\" y=\"0\" width=\"" +
            std::to_string(contentWidth) + "\" height=\"" + std::to_string(contentHeight) +
            "\" content=\"material.course.card.NoPicture\"/>"
            "<Button name=\"row\" x=\"10\" y=\"10\" width=\"\" height=\"\" "
            "content=\"material.course.card.button.Study\"/>"
            "</Element></Element>");
        ASSERT_NE(viewport, nullptr);
        ASSERT_EQ(viewport->effects().size(), 1u);
        roller = dynamic_cast<Roller*>(viewport->effects()[0].get());
        ASSERT_NE(roller, nullptr);
        content = viewport->findChild("content");
        ASSERT_EQ(roller->content(), content);
        viewport->attachEvent(ElementEventType::ROLLING, [this](orvex::events::OVEvent& event) {
            if (event.dataA.element() == content)
                ++rolled;
        });
        // Reading the log also empties it, so a test sees just what its own input causes.
        bed.heard();
    }

    void press(double x, double y) { bed.stage.injectPointerDown(x, y); }
    // The flush delivers the move at once, so a test can check the position on its next line
    // without running a frame.
    void move(double x, double y) {
        bed.stage.injectPointerMove(x, y);
        bed.stage.flushPointerMove();
    }
    void release(double x, double y) { bed.stage.injectPointerUp(x, y); }
    void wheel(double delta, double y = 100) { bed.stage.injectWheel(300, y, 0, delta); }
    // Runs frames until the inertia ends (at most `limit`); returns how many ran.
    int settle(int limit = 1000) {
        int frames = 0;
        // The limit keeps inertia that does not end from hanging the test. Both bounds are checked
        // after each frame, so an overshoot that a later frame corrects still fails.
        while (roller->damping() && frames < limit) {
            bed.loop.runFrames(1);
            ++frames;
            EXPECT_LE(content->y(), 0);
            EXPECT_GE(content->y(), lowest);
        }
        return frames;
    }
    void send(std::string_view type, orvex::Value a = {}, orvex::Value b = {}) {
        viewport->sendEvent(type, false, std::move(a), std::move(b));
    }

    ControlsTestbed bed;
    Element* viewport = nullptr;
    Element* content = nullptr;
    Roller* roller = nullptr;
    int rolled = 0;
    // Preset for content 1000 px high. A test with another range sets it before calling `settle`.
    double lowest = -400;
};

// Only "|" and "-" limit the axis here; an empty or unknown parameter gives both directions, just
// as "+" does.
TEST_F(RollerTest, ParameterPicksTheDirection) {
    EXPECT_EQ(Roller::directionOf("|"), Roller::DIRECTION_VERTICAL);
    EXPECT_EQ(Roller::directionOf("-"), Roller::DIRECTION_HORIZONTAL);
    EXPECT_EQ(Roller::directionOf("+"), Roller::DIRECTION_BOTH);
    EXPECT_EQ(Roller::directionOf(""), Roller::DIRECTION_BOTH);
    EXPECT_EQ(Roller::directionOf("x"), Roller::DIRECTION_BOTH);
}

TEST_F(RollerTest, BoundsKeepTheContentInsideTheViewport) {
    build(1000);
    struct Case {
        double wanted, bounded;
        bool bounding;
    };
    for (const Case& c :
         {Case{50, 0, true}, Case{0, 0, false}, Case{-250, -250, false}, Case{-400, -400, false},
          Case{-401, -400, true}, Case{double(FAR_END), -400, true}}) {
        // `boundingY` reports on the latest `boundY` call, so the two are asked in this order. A
        // wanted value exactly on a bound, 0 or -400, does not count as bounded, while -401 does.
        EXPECT_DOUBLE_EQ(roller->boundY(c.wanted), c.bounded) << c.wanted;
        EXPECT_EQ(roller->boundingY(), c.bounding) << c.wanted;
    }
}

TEST_F(RollerTest, DraggingFollowsThePointerWithinZeroToMinus400) {
    build(1000);
    const int space = Roller::SPACE();
    press(300, 500);
    move(300, 500 - space);  // not beyond the threshold yet
    EXPECT_FALSE(roller->dragging());
    EXPECT_DOUBLE_EQ(content->y(), 0);
    // Crossing the threshold starts the drag and takes the grab point here, not at the press.
    // Otherwise the content would jump by `space` + 1 px. From now on its position is the
    // pointer's y minus (500 - space - 1).
    move(300, 500 - space - 1);
    EXPECT_TRUE(roller->dragging());
    EXPECT_DOUBLE_EQ(content->y(), 0);  // grabbed where it was
    move(305, 400 - space - 1);
    EXPECT_DOUBLE_EQ(content->y(), -100);
    EXPECT_DOUBLE_EQ(content->x(), 0);  // a vertical roller leaves x alone
    for (double y : {-300.0, -2000.0, 250.0, 3000.0, 100.0}) {
        move(300, y);
        EXPECT_LE(content->y(), 0) << y;
        EXPECT_GE(content->y(), -400) << y;
    }
    // The grab offset holds through the clamps.
    EXPECT_DOUBLE_EQ(content->y(), 100 - (500 - space - 1));
    // One event for the move that starts the drag, one for the move to -100 and five from the
    // loop. Clamped moves count too, even from -300 to -2000, where the content stays at -400.
    EXPECT_EQ(rolled, 7);
    release(300, 100);
    EXPECT_FALSE(roller->dragging());
}

TEST_F(RollerTest, RangeGrowsWithRowsCreatedWhileScrolling) {
    build(1000);
    // As a clipping table does on "elm8": a row appears ahead of the view.
    bool added = false;
    // The event arrives after the content has been placed, so the listener can react to the new
    // position. `added` is set before the row is made, so an event raised meanwhile cannot add a
    // second one.
    viewport->attachEvent(ElementEventType::ROLLING, [&](orvex::events::OVEvent&) {
        if (added || content->y() > -400)
            return;
        added = true;
        bed.make<Element>(R"(<Picture x="0" y="1000" width="400" height="300"
                                      content="material.course.card.NoPicture"/>)",
                          content);
    });
    lowest = -700;
    press(300, 550);
    move(300, 520);
    move(300, 100);
    EXPECT_DOUBLE_EQ(content->y(), -400);
    ASSERT_TRUE(added);
    // This wants -300 - 520 = -820. With the new row ending at 1300 the end is 600 - 1300 = -700;
    // a range kept from the press would stop at -400.
    move(300, -300);
    EXPECT_DOUBLE_EQ(content->y(), -700);
    release(300, -300);
}

TEST_F(RollerTest, ContentIsMeasuredAgainAtEachPress) {
    build(1000);
    press(300, 550);
    move(300, 520);
    move(300, -600);
    EXPECT_DOUBLE_EQ(content->y(), -400);
    release(300, -600);

    auto* rows = content->findChild("rows");
    rows->setProperty("height", "1500");  // grows without a child joining
    lowest = -900;
    press(300, 550);
    move(300, 520);
    // Wants -600 - 520 = -1120, past the old end and the new one, so the final position shows
    // which height was used: 600 - 1500 = -900.
    move(300, -600);
    EXPECT_DOUBLE_EQ(content->y(), -900);
    release(300, -600);
}

TEST_F(RollerTest, ARowThatShrinksDuringADragNarrowsTheRangeAtOnce) {
    build(1000);
    press(300, 550);
    move(300, 520);
    move(300, 300);
    ASSERT_LT(content->y(), -100);
    content->findChild("rows")->setProperty("height", "700");  // a row collapses under the finger
    lowest = -100;
    // The content stood at 300 - 520 = -220, already beyond the new end of 600 - 700 = -100. This
    // move brings it back inside.
    move(300, -600);
    EXPECT_DOUBLE_EQ(content->y(), -100);
    release(300, -600);
}

TEST_F(RollerTest, FastFlickStopsDeadAtTheEnd) {
    build(1000);
    press(300, 550);
    move(300, 500);
    bed.loop.advance(10);
    move(300, 400);
    bed.loop.advance(10);
    move(300, 300);
    release(300, 300);
    const double before = content->y();
    EXPECT_LT(before, -150);
    EXPECT_GT(before, -400);
    ASSERT_TRUE(roller->damping());
    // The pointer covers 100 px per 10 ms, and the velocity is kept as pixels per sample, with the
    // sign of the movement.
    EXPECT_DOUBLE_EQ(roller->velocity().y, -100);

    std::vector<double> path;
    // Starts at 300 - 500 = -200. Each step is 0.95 times the one before, so the positions are
    // -295, then -385.25, and the wanted -470.99 is cut to -400, which ends the inertia.
    while (roller->damping()) {
        bed.loop.runFrames(1);
        path.push_back(content->y());
    }
    EXPECT_EQ(path.size(), 3u);  // -95 and -90.25 fit, the third step meets the end
    EXPECT_DOUBLE_EQ(path.back(), -400);
    bed.loop.runFrames(5);
    EXPECT_DOUBLE_EQ(content->y(), -400);
}

TEST_F(RollerTest, ShortContentStaysAtTheStart) {
    build(300);
    // Content shorter than the viewport leaves the single position 0. The drag still starts, it
    // just has nowhere to go.
    lowest = 0;
    press(300, 250);
    move(300, 100);
    EXPECT_TRUE(roller->dragging());
    EXPECT_DOUBLE_EQ(content->y(), 0);
    release(300, 100);

    rolled = 0;
    wheel(-1);
    EXPECT_TRUE(roller->damping());
    EXPECT_EQ(settle(), 1);  // the first step meets the bound
    EXPECT_DOUBLE_EQ(content->y(), 0);
    EXPECT_EQ(rolled, 1);
}

TEST_F(RollerTest, MoveOfExactlySpaceNeitherDragsNorClicks) {
    build(1000);
    const int space = Roller::SPACE();
    press(120, 20);  // on the row button
    // This distance lies between two limits: too short to start a drag, too long to be a click.
    // The button hears the press and the release but not `btn3`, which comes with a click.
    move(120, 20 + space);
    release(120, 20 + space);
    EXPECT_FALSE(roller->dragging());
    EXPECT_FALSE(roller->damping());
    EXPECT_DOUBLE_EQ(content->y(), 0);
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"btn1 row", "btn2 row"}));

    press(120, 20);
    release(120, 20);
    EXPECT_EQ(bed.heard(), (std::vector<std::string>{"btn1 row", "btn2 row", "btn3 row"}));
}

TEST_F(RollerTest, PointerHeldStillBeforeReleaseGivesNoInertia) {
    build(1000);
    press(300, 500);
    move(300, 400);
    bed.loop.advance(10);
    move(300, 300);
    bed.loop.advance(30);  // the last samples are equal
    release(300, 300);
    // The release speed is the difference between late samples, so 30 ms of rest brings it to 0
    // although the pointer had just moved 100 px.
    EXPECT_DOUBLE_EQ(roller->velocity().y, 0);
    EXPECT_FALSE(roller->damping());
    EXPECT_DOUBLE_EQ(content->y(), -100);
}

TEST_F(RollerTest, ReleaseBeforeTheFirstSampleThrowsNothing) {
    build(1000);
    // A first gesture leaves its last samples far away.
    press(300, 500);
    move(300, 450);
    bed.loop.advance(10);
    move(300, 300);
    bed.loop.advance(10);
    release(300, 300);
    press(300, 300);  // stops that inertia
    release(300, 300);
    const double before = content->y();

    // A quick flick released within 10 ms of starting to drag.
    press(450, 500);
    move(450, 470);
    // No sample has been taken since this drag began. Samples left by the first gesture, 150 px
    // apart, must not count, or the content would be thrown.
    release(450, 470);
    EXPECT_DOUBLE_EQ(roller->velocity().y, 0);
    EXPECT_FALSE(roller->damping());
    EXPECT_DOUBLE_EQ(content->y(), before);
}

TEST_F(RollerTest, OneWheelNotchMovesAbout378PixelsIn104Steps) {
    build(5000);
    lowest = -4400;
    // Covers the distance in one frame, as the speed is in pixels per frame. Starting mid-range
    // keeps both bounds from cutting the inertia short.
    send(EffectEventType::ROLL_TO_Y, -2000, 10000);
    bed.loop.runFrames(1);
    ASSERT_DOUBLE_EQ(content->y(), -2000);

    rolled = 0;
    wheel(-1);  // backward: towards the end
    // The figures fit a first speed of 20 that loses 5% before each step: 20 * 19 * (1 - 0.95^104)
    // = 378.17. Step 104 is about 0.096 px, the first below 0.1, and the inertia ends there.
    EXPECT_EQ(settle(), 104);
    EXPECT_NEAR(content->y(), -2000 - 378.17, 0.01);
    EXPECT_EQ(rolled, 104);

    // Twice the delta but the same distance back: the sign picks the direction and the size does
    // not matter.
    wheel(2);  // forward: towards the start
    settle();
    EXPECT_NEAR(content->y(), -2000, 0.01);
}

TEST_F(RollerTest, RollToYReachesTheFarEndIn80Frames) {
    build(1000);
    send(EffectEventType::ROLL_TO_Y, FAR_END, 5);
    EXPECT_TRUE(roller->autoRolling());
    // The target is clamped when the request arrives, before a frame has run. The 400 px then take
    // 80 frames at 5 px each, with 79 * 5 = 395 done before the last.
    EXPECT_DOUBLE_EQ(roller->wantedY(), -400);
    bed.loop.runFrames(79);
    EXPECT_DOUBLE_EQ(content->y(), -395);
    EXPECT_TRUE(roller->autoRolling());
    bed.loop.runFrames(1);
    EXPECT_DOUBLE_EQ(content->y(), -400);
    EXPECT_FALSE(roller->autoRolling());
    EXPECT_EQ(rolled, 0);  // a roll sends no "elm8"

    // Speed is taken as its size; a new request replaces the running one.
    send(EffectEventType::ROLL_TO_Y, -100, -50);
    bed.loop.runFrames(2);
    EXPECT_DOUBLE_EQ(content->y(), -300);
    // From -300 there are 80 px to go at 7 a frame: eleven steps make 77 and the twelfth is cut to
    // 3, so the roll lands exactly on its target.
    send(EffectEventType::ROLL_TO_Y, -380, 7);
    bed.loop.runFrames(12);
    EXPECT_DOUBLE_EQ(content->y(), -380);
}

TEST_F(RollerTest, RequestsAreHeardFromDescendants) {
    build(1000);
    content->findChild("rows")->sendEvent(EffectEventType::ROLL_TO_Y, true, -40, 20);
    bed.loop.runFrames(2);
    EXPECT_DOUBLE_EQ(content->y(), -40);
}

TEST_F(RollerTest, PressStopsTheInertiaAndResetReturnsToTheStart) {
    build(1000);
    send(EffectEventType::ROLL_TO_Y, -200, 1000);
    bed.loop.runFrames(1);
    wheel(-1);
    bed.loop.runFrames(3);
    press(300, 300);
    EXPECT_FALSE(roller->damping());
    const double held = content->y();
    bed.loop.runFrames(3);
    EXPECT_DOUBLE_EQ(content->y(), held);
    release(300, 300);

    wheel(-1);
    send(EffectEventType::ROLL_TO_STARTING_POINT);
    // Cleared after the request, so the last check covers just the frames that follow: the wheel's
    // inertia is cancelled and reports no further step.
    rolled = 0;
    bed.loop.runFrames(3);
    EXPECT_FALSE(roller->damping());
    EXPECT_DOUBLE_EQ(content->y(), 0);
    EXPECT_EQ(rolled, 0);
}

TEST_F(RollerTest, HorizontalRollerMovesOnlyX) {
    // Content 1000 px wide in a 400 px viewport gives an x range down to -600. The drag below
    // starts at x 300, so moving to 100 gives -200.
    build(200, "-", 1000);
    lowest = 0;
    press(400, 100);
    move(300, 150);
    move(100, 50);
    EXPECT_DOUBLE_EQ(content->x(), -200);
    EXPECT_DOUBLE_EQ(content->y(), 0);
    release(100, 50);
    send(EffectEventType::ROLL_TO_X, FAR_END, 1000);
    bed.loop.runFrames(1);
    EXPECT_DOUBLE_EQ(content->x(), -600);
}

TEST_F(RollerTest, RollingIsNotHeardByAncestors) {
    build(1000);
    int heardAbove = 0;
    // The stage is an ancestor of the viewport, so an event that bubbled would reach this
    // listener. The check on `rolled` proves that events were sent at all.
    bed.stage.addEventListener(std::string(ElementEventType::ROLLING),
                               [&](platform::display::Event&) { ++heardAbove; });
    press(300, 500);
    move(300, 300);
    EXPECT_GT(rolled, 0);
    EXPECT_EQ(heardAbove, 0);
    release(300, 300);
}

TEST_F(RollerTest, DestroyStopsEveryStep) {
    build(1000);
    press(300, 550);
    move(300, 500);
    bed.loop.advance(10);
    move(300, 450);
    bed.loop.advance(10);
    release(300, 450);
    ASSERT_TRUE(roller->damping());
    const auto listeners = platform::display::EventDispatcher::enterFrameListenerCount();
    viewport->removeFromStage();
    EXPECT_LT(platform::display::EventDispatcher::enterFrameListenerCount(), listeners);
    // Frames run before and after `releaseDestroyed`, so a step still subscribed would reach a
    // roller that is off the stage or already released.
    bed.loop.runFrames(3);
    platform::display::DisplayObject::releaseDestroyed();
    bed.loop.runFrames(3);
}

}  // namespace
