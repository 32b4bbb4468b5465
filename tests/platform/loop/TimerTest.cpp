#include "platform/loop/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/DisplayObject.h"

using platform::ClockKind;
using platform::Loop;
using platform::Timer;
using platform::TimerRepeat;

namespace {

// A display object with a timer of its own, stopped when it is destroyed, as every timer
// user does.
class Ticking : public platform::display::Container {
public:
    Ticking(std::vector<std::string>& heard, std::string name) : heard_(heard) { setName(std::move(name)); }
    void startTicking(Loop& loop, platform::Millis period) {
        timer.start(period, TimerRepeat::Repeat, [this] { heard_.push_back(name()); }, &loop);
    }
    void onDestroy() override { timer.stop(); }
    Timer timer;

private:
    std::vector<std::string>& heard_;
};

TEST(Timer, AnObjectDestroyedWhileItsTimerIsDueNeverHearsIt) {
    Loop loop(ClockKind::Virtual);
    platform::display::Container root;
    std::vector<std::string> heard;
    auto* doomed = root.addChild(std::make_unique<Ticking>(heard, "doomed"));
    // Due at the same moment and started first: it removes the other one in that turn.
    Timer remover;
    remover.start(100, TimerRepeat::Once, [&] { root.removeChild(doomed); }, &loop);
    doomed->startTicking(loop, 100);
    loop.advance(500);
    EXPECT_TRUE(heard.empty());

    // The memory going (not only the destroy) stops it too.
    auto owned = std::make_unique<Ticking>(heard, "released");
    owned->startTicking(loop, 50);
    loop.advance(50);
    owned.reset();
    loop.advance(500);
    EXPECT_EQ(heard, std::vector<std::string>{"released"});
    platform::display::DisplayObject::releaseDestroyed();
}

TEST(Timer, StartRestartsStopAndActiveFollowTheTimer) {
    Loop loop(ClockKind::Virtual);
    std::vector<platform::Millis> fired;
    Timer timer;
    EXPECT_FALSE(timer.active());
    ASSERT_TRUE(timer.start(100, TimerRepeat::Once, [&] { fired.push_back(loop.now()); }, &loop));
    loop.advance(50);
    timer.start(100, TimerRepeat::Once, [&] { fired.push_back(loop.now()); }, &loop);  // replaces the first
    EXPECT_TRUE(timer.active());
    loop.advance(200);
    EXPECT_EQ(fired, std::vector<platform::Millis>{150});
    EXPECT_FALSE(timer.active()) << "a one-shot timer is over once it fired";

    timer.start(10, TimerRepeat::Repeat, [&] {
        fired.push_back(loop.now());
        if (fired.size() == 3)
            timer.stop();  // from its own callback
    }, &loop);
    loop.advance(100);
    EXPECT_EQ(fired, (std::vector<platform::Millis>{150, 260, 270}));
    EXPECT_FALSE(timer.start(10, TimerRepeat::Once, [] {}, nullptr)) << "no loop, no timer";
}

TEST(Timer, MovingHandsTheTimerOverAndMovingOverARunningOneStopsIt) {
    Loop loop(ClockKind::Virtual);
    int a = 0, b = 0;
    Timer first;
    first.start(10, TimerRepeat::Repeat, [&] { ++a; }, &loop);
    Timer second(std::move(first));
    EXPECT_FALSE(first.active());  // NOLINT: the moved-from handle is empty
    EXPECT_TRUE(second.active());
    Timer third;
    third.start(10, TimerRepeat::Repeat, [&] { ++b; }, &loop);
    third = std::move(second);  // b's timer stops, a's goes on under the new handle
    loop.advance(30);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 0);
}

TEST(Timer, AHandleThatOutlivesItsLoopIsHarmless) {
    Timer timer;
    {
        Loop loop(ClockKind::Virtual);
        timer.start(10, TimerRepeat::Repeat, [] {}, &loop);
        EXPECT_TRUE(timer.active());
    }
    EXPECT_FALSE(timer.active());
    timer.stop();
    // A new loop (possibly at the same address) is not the one the handle belonged to.
    Loop other(ClockKind::Virtual);
    int fired = 0;
    Timer mine;
    mine.start(10, TimerRepeat::Repeat, [&] { ++fired; }, &other);
    timer = Timer();
    other.advance(20);
    EXPECT_EQ(fired, 2);
}

TEST(TimerDeathTest, DebugBuildsStopAtATimerStartedOffTheLoopThread) {
    Loop loop(ClockKind::Virtual);
    EXPECT_DEBUG_DEATH(
        {
            std::thread elsewhere([&] {
                Timer timer;
                timer.start(10, TimerRepeat::Once, [] {}, &loop);
            });
            elsewhere.join();
        },
        "off its");
}

}  // namespace
