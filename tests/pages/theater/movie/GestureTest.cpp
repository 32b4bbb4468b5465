// The two gestures on the bare video and their overlays, with a real stream where the
// overlay needs the video's position or the stream's volume.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "orvex/ui/elements/pin/Pin.h"
#include "pages/theater/movie/TheaterStage.h"
#include "pages/theater/play/Finger.h"
#include "pages/theater/sound/Finger.h"
#include "pages/theater/sound/Pointer.h"

namespace theater_test {
namespace {

using lessonclips::Lesson;
using SeekFinger = pages::theater::play::Finger;
using VolumeFinger = pages::theater::sound::Finger;

// Drives the player with pointer events on the stage itself. A drag is a press, one or more moves
// and a release: the overlay appears during the moves, and the release sends the request with the
// value the overlay reached.
class GestureTest : public TheaterStage {
protected:
    void press(double x, double y) { stage.injectPointerDown(x, y); }
    // The flush delivers the move at once, so a check right after it already sees the result.
    void moveTo(double x, double y) {
        stage.injectPointerMove(x, y);
        stage.flushPointerMove();
    }
    void release(double x, double y) { stage.injectPointerUp(x, y); }
    // Plays the ten-minute clip and stands, paused, at `at` seconds.
    void standAt(double at) {
        // Each wait guards the next request: the buffer must be full before the pause, and the
        // video paused before the seek, or its time would run on past `at`. A failed ASSERT leaves
        // only this helper, not the test that called it.
        topic({{"T", Lesson::TenMinutes, 600}});
        turnIn();
        send("thtr1", "T");
        ASSERT_TRUE(pumpUntilHeard("thtr17"));
        send("thtr8");
        ASSERT_TRUE(pumpUntilHeard("thtr9"));
        // Taken after the first "thtr17", so that the wait below counts only events that follow
        // the seek request.
        const std::size_t mark = heard.size();
        // The request carries a share of the duration, not seconds: 100 s goes out as 100/600.
        send("thtr12", at / 600);
        ASSERT_TRUE(pump([&] { return count("thtr14", mark) > 0 && count("thtr17", mark) > 0; }));
        ASSERT_NEAR(player->time(), at, 0.05);
    }
};

// Only the size of the travel counts, not its sign. A tie, or a travel of exactly 100, leaves the
// gesture undecided.
TEST_F(GestureTest, TheLongerTravelPastOneHundredPixelsDecides) {
    struct Case {
        double dx, dy;
        const char* overlay;  // the overlay's class, or none
    };
    for (const Case& c :
         {Case{150, 40, "seek"}, Case{40, 150, "volume"}, Case{-150, 40, "seek"}, Case{40, -150, "volume"},
          Case{120, 120, nullptr}, Case{90, 90, nullptr}, Case{100, 20, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        press(600, 400);
        moveTo(600 + c.dx, 400 + c.dy);
        auto* overlay = player->overlay();
        if (!c.overlay) {
            EXPECT_EQ(overlay, nullptr);
        } else if (std::string(c.overlay) == "seek") {
            EXPECT_NE(dynamic_cast<SeekFinger*>(overlay), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<VolumeFinger*>(overlay), nullptr);
        }
        release(600 + c.dx, 400 + c.dy);
        // An overlay still up after the release would be found by the next case, and the cases
        // that expect none would fail.
        if (auto* shown = player->overlay())
            shown->removeFromStage();
    }
    // A drag that was undecided at 120/120 is decided by a later move.
    press(600, 400);
    moveTo(720, 520);
    EXPECT_EQ(player->overlay(), nullptr);
    // Counted from the press at 600/400 this is 200 across and 130 down, so across wins.
    moveTo(800, 530);
    EXPECT_NE(dynamic_cast<SeekFinger*>(player->overlay()), nullptr);
    // Once shown, further moves make no second overlay.
    auto* shown = player->overlay();
    // Now 0 across and 400 down from the press. Judged afresh this would be a volume drag, but the
    // first decision holds until the release.
    moveTo(600, 800);
    EXPECT_EQ(player->overlay(), shown);
    release(600, 800);
}

TEST_F(GestureTest, APressOnAControlIsNoGesture) {
    auto* knob = find("pointer");
    ASSERT_NE(knob, nullptr);
    const auto bounds = find("play_next_video")->getBounds(&stage);
    press(bounds.x + 5, bounds.y + 5);
    // 300 px across would open the seek overlay on the bare video, so only the place of the press
    // can keep it away here.
    moveTo(bounds.x + 300, bounds.y + 5);
    EXPECT_EQ(player->overlay(), nullptr);
    release(bounds.x + 300, bounds.y + 5);
}

TEST_F(GestureTest, ASeekDragCountsTheDocumentWidthAsTheWholeVideo) {
    standAt(100);
    press(300, 400);
    // The 160 px that open the overlay do not count: it still shows where the video stands.
    moveTo(460, 400);
    auto* overlay = dynamic_cast<SeekFinger*>(player->overlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->time(), 100);
    EXPECT_EQ(overlay->duration(), 600);
    EXPECT_EQ(overlay->text(), "00:01:40 / 00:10:00");
    // 400 px beyond the point where the overlay appeared, on a document 1600 px wide, is a quarter
    // of 600 s: 100 + 150 = 250 s.
    moveTo(860, 400);
    EXPECT_EQ(overlay->text(), "00:04:10 / 00:10:00");
    const std::size_t mark = heard.size();
    release(860, 400);
    ASSERT_NE(first("thtr12", mark), nullptr);
    EXPECT_DOUBLE_EQ(first("thtr12", mark)->a.toNumber(), 250.0 / 600);
    EXPECT_EQ(player->overlay(), nullptr) << "the seek request takes the overlay away";
    ASSERT_TRUE(pump([&] { return count("thtr14", mark) > 0; }));
    EXPECT_NEAR(first("thtr14", mark)->a.toNumber(), 250, 0.3);

    // Far to the left: 0.
    press(1400, 300);
    moveTo(1240, 300);
    overlay = dynamic_cast<SeekFinger*>(player->overlay());
    ASSERT_NE(overlay, nullptr);
    // 1200 px to the left is 450 s back from about 250 s. That would be some 200 s before the
    // start, so it is held at 0.
    moveTo(40, 300);
    EXPECT_EQ(overlay->text(), "00:00:00 / 00:10:00");
    std::size_t now = heard.size();
    release(40, 300);
    EXPECT_DOUBLE_EQ(first("thtr12", now)->a.toNumber(), 0.0);
    // The next drag starts from the video's position, so this seek has to end first.
    ASSERT_TRUE(pump([&] { return count("thtr14", now) > 0; }));
    // Released without moving after it appeared: the starting value again.
    press(300, 300);
    moveTo(460, 300);
    overlay = dynamic_cast<SeekFinger*>(player->overlay());
    ASSERT_NE(overlay, nullptr);
    // Read before the release, which takes the overlay away.
    const int startedAt = overlay->time();
    EXPECT_LT(startedAt, 2);
    now = heard.size();
    release(460, 300);
    ASSERT_NE(first("thtr12", now), nullptr);
    EXPECT_DOUBLE_EQ(first("thtr12", now)->a.toNumber(), startedAt / 600.0);
}

TEST_F(GestureTest, AVolumeDragCountsTheDocumentHeightAsTheWholeRange) {
    turnIn();
    send("sond3", 0.5);
    ASSERT_DOUBLE_EQ(player->volume(), 0.5);
    press(800, 700);
    moveTo(800, 540);
    auto* overlay = dynamic_cast<VolumeFinger*>(player->overlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->text(), "50%");
    // 450 of the 900 px of height add one half to the starting value: 0.5 + 0.5 just reaches the
    // top.
    moveTo(800, 90);
    EXPECT_EQ(overlay->text(), "100%");
    release(800, 90);
    EXPECT_DOUBLE_EQ(last("sond3")->a.toNumber(), 1.0);
    EXPECT_DOUBLE_EQ(player->volume(), 1.0);
    EXPECT_EQ(player->overlay(), nullptr);

    send("sond3", 0.5);
    press(800, 100);
    moveTo(800, 260);
    overlay = dynamic_cast<VolumeFinger*>(player->overlay());
    ASSERT_NE(overlay, nullptr);
    // 225 px down from where the overlay appeared take a quarter off: 0.5 - 0.25.
    moveTo(800, 485);
    EXPECT_EQ(overlay->text(), "25%");
    release(800, 485);
    EXPECT_DOUBLE_EQ(player->volume(), 0.25);
}

TEST_F(GestureTest, AVolumeGestureEndsMuting) {
    turnIn();
    auto* mute = find<orvex::ui::elements::pin::Pin>("mute");
    ASSERT_NE(mute, nullptr);
    click(mute);
    EXPECT_TRUE(mute->selected());
    EXPECT_EQ(last("sond4")->type, "sond4");
    EXPECT_DOUBLE_EQ(player->volume(), 0.0);

    press(800, 700);
    moveTo(800, 540);
    auto* overlay = dynamic_cast<VolumeFinger*>(player->overlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->text(), "0%") << "the overlay starts at the stream's volume";
    // 270 of 900 px upward from 0 give 0.3. The volume from before the muting plays no part.
    moveTo(800, 270);
    release(800, 270);
    EXPECT_NEAR(last("sond3")->a.toNumber(), 0.3, 1e-9);
    EXPECT_NEAR(player->volume(), 0.3, 1e-9);
    EXPECT_FALSE(mute->selected()) << "the pin shows the sound on again";
}

TEST_F(GestureTest, ThePointersShowTheOverlaysWithoutLockingThem) {
    turnIn();
    send("thtr15");
    auto* seek = dynamic_cast<SeekFinger*>(player->overlay());
    ASSERT_NE(seek, nullptr);
    // An overlay opened by a request, with no finger down, must come without "figr4".
    EXPECT_EQ(count("figr4"), 0u);
    send("sond6");
    EXPECT_NE(dynamic_cast<VolumeFinger*>(player->overlay()), nullptr) << "a new overlay replaces the old";
    // "sond7" moves the figure on the open overlay; the "sond3" after it closes the overlay, as at
    // the end of a drag.
    send("sond7", 0.42);
    EXPECT_EQ(dynamic_cast<VolumeFinger*>(player->overlay())->text(), "42%");
    send("sond3", 0.42);
    EXPECT_EQ(player->overlay(), nullptr);
}

}  // namespace
}  // namespace theater_test
