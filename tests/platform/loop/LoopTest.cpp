/*
 * Pins down how Loop treats timers, frame callbacks, posted tasks, socket watches and quitting.
 * Most cases use the virtual clock, where advance and runFrames move time by hand and the expected
 * times are exact. The cases on the real clock wait for a condition or for quit instead.
 */
#include "platform/loop/Loop.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

using platform::ClockKind;
using platform::Loop;
using platform::Millis;
using platform::TimerId;
using platform::TimerRepeat;

namespace {

// One timer call: which timer it was and the loop's time when it ran. The defaulted equality lets
// whole vectors be compared, which checks order, times and number of calls together.
struct Fired {
    char name;
    Millis at;
    friend bool operator==(const Fired&, const Fired&) = default;
};

}  // namespace

TEST(Loop, TimersFireOnTimeAndInOrder) {
    Loop loop(ClockKind::Virtual);
    std::vector<Fired> fired;
    loop.startTimer(30, TimerRepeat::Once, [&] { fired.push_back({'a', loop.now()}); });
    loop.startTimer(10, TimerRepeat::Repeat, [&] { fired.push_back({'r', loop.now()}); });
    // Due at the same time as 'a' and 'r' but started last: runs after both.
    loop.startTimer(30, TimerRepeat::Once, [&] { fired.push_back({'b', loop.now()}); });

    // Stops one millisecond short of 30, so only the repeating timer has run, at 10 and 20. The
    // next step makes all three timers due at once.
    loop.advance(29);
    EXPECT_EQ(fired, (std::vector<Fired>{{'r', 10}, {'r', 20}}));
    loop.advance(1);
    // At 30 the order is a, r, b, the order in which the timers were started, although r has
    // already repeated twice.
    EXPECT_EQ(fired, (std::vector<Fired>{{'r', 10}, {'r', 20}, {'a', 30}, {'r', 30}, {'b', 30}}));
    EXPECT_EQ(loop.now(), 30);
}

TEST(Loop, RepeatingTimerStopsFromItsOwnCallback) {
    Loop loop(ClockKind::Virtual);
    int count = 0;
    TimerId id;
    // id is captured by reference because it gets its value only when startTimer returns; the
    // callback first runs later, inside advance.
    id = loop.startTimer(250, TimerRepeat::Repeat, [&] {
        if (++count == 3)
            loop.stopTimer(id);
    });
    // 2000 ms has room for eight periods of 250, so a count of 3 shows that the stop took hold at
    // 750.
    loop.advance(2000);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(loop.isTimerActive(id));
}

TEST(Loop, StoppedTimerNeverFiresAndUnknownIdsAreIgnored) {
    Loop loop(ClockKind::Virtual);
    bool fired = false;
    TimerId a = loop.startTimer(100, TimerRepeat::Once, [&] { fired = true; });
    // A timer stopping another one that is due at the same moment.
    loop.startTimer(50, TimerRepeat::Once, [&] { loop.stopTimer(a); });
    loop.stopTimer(TimerId{987654});
    // The stop happens at 50, so nothing is left to fire when the clock passes 100.
    loop.advance(200);
    EXPECT_FALSE(fired);
}

TEST(Loop, OneShotTimerIsInactiveAfterFiring) {
    Loop loop(ClockKind::Virtual);
    TimerId id = loop.startTimer(5, TimerRepeat::Once, [] {});
    EXPECT_TRUE(loop.isTimerActive(id));
    loop.advance(5);
    EXPECT_FALSE(loop.isTimerActive(id));
}

TEST(Loop, FrameCallbackAddedDuringFrameRunsNextFrame) {
    Loop loop(ClockKind::Virtual);
    std::vector<std::pair<char, std::uint64_t>> runs;
    bool added = false;
    // 'b' is added while frame 1 runs and first runs in frame 2, after 'a'. The added flag keeps
    // frame 2 from registering it again.
    loop.addFrameCallback([&] {
        runs.push_back({'a', loop.frameCount()});
        if (!added) {
            added = true;
            loop.addFrameCallback([&] { runs.push_back({'b', loop.frameCount()}); });
        }
    });
    loop.runFrames(2);
    EXPECT_EQ(runs, (std::vector<std::pair<char, std::uint64_t>>{{'a', 1}, {'a', 2}, {'b', 2}}));
}

TEST(Loop, UpdateCallbacksRunBeforeRenderCallbacks) {
    Loop loop(ClockKind::Virtual);
    std::string order;
    // The render callback is registered first, so "UR" can only come from the stages and not from
    // the order of registration.
    loop.addFrameCallback([&] { order += 'R'; }, platform::FrameStage::Render);
    loop.addFrameCallback([&] { order += 'U'; });
    loop.runFrames(1);
    EXPECT_EQ(order, "UR");
}

TEST(Loop, FramesRunOnlyWhenWanted) {
    Loop loop(ClockKind::Virtual);
    int frames = 0;
    loop.addFrameCallback([&] { ++frames; });
    loop.advance(1000);
    EXPECT_EQ(frames, 0);  // idle: nothing asked for a frame

    loop.requestFrame();
    loop.requestFrame();
    loop.advance(100);
    EXPECT_EQ(frames, 1);  // requests merge into one frame

    loop.holdFrames();
    // Only the frames of the following 1000 ms are compared, so the number that ran in this first
    // half second does not matter.
    loop.advance(500);
    int before = frames;
    loop.advance(1000);
    EXPECT_EQ(frames - before, 60);  // 60 Hz while held
    loop.releaseFrames();
    before = frames;
    loop.advance(1000);
    EXPECT_EQ(frames, before);
}

TEST(Loop, RunFramesAdvancesOnePeriodPerFrameAndFiresTimersOnTheWay) {
    Loop loop(ClockKind::Virtual);
    std::vector<Millis> timerTimes;
    loop.startTimer(20, TimerRepeat::Repeat, [&] { timerTimes.push_back(loop.now()); });
    // A period at 60 Hz is 16.67 ms, not a whole number, yet 60 frames must add up to exactly
    // 1000, so rounding may not pile up. The 20 ms timer then fires 1000 / 20 = 50 times, the last
    // time at 1000.
    loop.runFrames(60);
    EXPECT_EQ(loop.frameCount(), 60u);
    EXPECT_EQ(loop.now(), 1000);
    ASSERT_EQ(timerTimes.size(), 50u);
    EXPECT_EQ(timerTimes.front(), 20);
    EXPECT_EQ(timerTimes.back(), 1000);
}

TEST(Loop, PostedTasksPostedWhileRunningWaitForTheNextTurn) {
    Loop loop(ClockKind::Virtual);
    std::string order;
    loop.post([&] {
        order += 'a';
        loop.post([&] { order += 'c'; });
    });
    loop.post([&] { order += 'b'; });
    loop.runOnce(0);
    EXPECT_EQ(order, "ab");
    loop.runOnce(0);
    EXPECT_EQ(order, "abc");
}

TEST(Loop, PostFromAnotherThreadWakesAWait) {
    Loop loop(ClockKind::Real);
    bool ran = false;
    // The task sets ran on the thread that turns the loop, which is also the one testing it, so
    // the plain bool needs no lock.
    std::thread worker([&] { loop.post([&] { ran = true; }); });
    EXPECT_TRUE(loop.runUntil([&] { return ran; }, 5000));
    worker.join();
}

TEST(Loop, PostToAGoneLoopIsRefused) {
    // Only the number is kept past the scope, so the last two calls ask about the loop without
    // touching the destroyed object.
    std::uint64_t id;
    {
        Loop loop(ClockKind::Virtual);
        id = loop.id();
        EXPECT_TRUE(Loop::postTo(id, [] {}));
    }
    EXPECT_FALSE(Loop::postTo(id, [] {}));
    EXPECT_FALSE(Loop::exists(id));
}

TEST(Loop, WatchedSocketCallsBackOnTheLoopThread) {
    Loop loop(ClockKind::Virtual);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    std::string received;
    // A stream socket may deliver "hi" in one piece or in two, so the bytes are appended and the
    // wait below looks at the total.
    auto watch = loop.watchSocket(pair[0], platform::SocketRead, [&](unsigned events) {
        EXPECT_TRUE(events & platform::SocketRead);
        char buffer[16];
        ssize_t n = ::read(pair[0], buffer, sizeof buffer);
        if (n > 0)
            received.append(buffer, std::size_t(n));
    });
    std::thread writer([&] { ASSERT_EQ(::write(pair[1], "hi", 2), 2); });
    EXPECT_TRUE(loop.runUntil([&] { return received == "hi"; }, 5000));
    writer.join();
    // The watch goes before the descriptors are closed; otherwise the loop would still hold a
    // number that the system may hand out again.
    loop.unwatchSocket(watch);
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST(Loop, QuitEndsRunWithTheExitCode) {
    Loop loop(ClockKind::Real);
    loop.startTimer(1, TimerRepeat::Once, [&] { loop.quit(7); });
    EXPECT_EQ(loop.run(), 7);
}

TEST(Loop, ExceptionInATaskIsContained) {
    Loop loop(ClockKind::Virtual);
    bool after = false;
    // The exception may neither leave drain nor cost the second task its turn.
    loop.post([] { throw std::runtime_error("boom"); });
    loop.post([&] { after = true; });
    loop.drain();
    EXPECT_TRUE(after);
}

TEST(Loop, VirtualWallClockMovesWithTheClock) {
    Loop loop(ClockKind::Virtual);
    std::int64_t before = loop.wallClockMs();
    loop.advance(60000);
    EXPECT_GE(loop.wallClockMs() - before, 60000);
    EXPECT_EQ(loop.localDateTimeText().size(), 19u);  // YYYY-MM-DD HH:MM:SS
}

TEST(Loop, RealLoopIdlesWithoutRunningFrames) {
    Loop loop(ClockKind::Real);
    int frames = 0;
    loop.addFrameCallback([&] { ++frames; });
    loop.runOnce(30);
    EXPECT_EQ(frames, 0);
    loop.requestFrame();
    EXPECT_TRUE(loop.runUntil([&] { return frames == 1; }, 1000));
}
