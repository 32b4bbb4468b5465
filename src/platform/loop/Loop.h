#pragma once
// The one event loop of the process.
//
//   Clock ........ real (steady, since process start) or virtual (tests advance it)
//   Timers ....... one-shot and repeating, millisecond periods, ordered by due time
//                  then by start order
//   Tasks ........ post() from any thread; run on the loop thread in the next turn
//   Sockets ...... watchSocket() for curl's multi interface (read/write readiness)
//   Frames ....... 60 Hz frame callbacks while something asked for a frame
//                  (requestFrame); an idle loop sleeps until the next due thing.
//                  Frames sit on a fixed 60 Hz grid; missed frames are skipped.
//                  In a frame, Update callbacks run first, then Render ones.
//   Waiting ...... without a backend: poll() on the watched sockets and a wake
//                  eventfd; with the window's backend: its event wait, woken by
//                  post() and by socket readiness.
//   Virtual ...... advance()/runFrames() move the clock; runOnce()/runUntil()
//                  wait real time for sockets and posts without moving it.
//
// NOTE: every member except post(), postTo() and exists() must be called on the
// loop thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

using Millis = std::int64_t;

struct TimerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(TimerId, TimerId) = default;
};

struct SocketWatchId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(SocketWatchId, SocketWatchId) = default;
};

enum class ClockKind { Real, Virtual };

enum class TimerRepeat { Once, Repeat };

// When a frame callback runs inside a frame.
enum class FrameStage { Update, Render };

// Readiness flags for watched sockets.
enum SocketEvents : unsigned { SocketRead = 1u, SocketWrite = 2u, SocketError = 4u };

class LoopBackend;  // the waiting strategy (SDL events, poll), private to the platform

class Loop {
public:
    using Task = std::function<void()>;
    using FrameCallback = std::function<void()>;
    using SocketCallback = std::function<void(unsigned socketEvents)>;

    static constexpr Millis FRAME_PERIOD_MS = 1000 / 60;

    explicit Loop(ClockKind clock = ClockKind::Real);
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // The loop of this process (the most recently constructed one still alive).
    static Loop* current();

    // Milliseconds since the loop's clock started (process start for the real clock).
    Millis now() const;
    // Wall clock, milliseconds since the Unix epoch (virtual loops add their advance).
    std::int64_t wallClockMs() const;
    // Local date and time as "YYYY-MM-DD HH:MM:SS".
    std::string localDateTimeText() const;

    // Thread-safe. The task runs on the loop thread in a later turn; tasks posted
    // while tasks run wait for the next turn.
    void post(Task task);
    // Thread-safe, for threads that may outlive the loop: posts to the loop with
    // that id() if it still exists. Returns false (and drops the task) otherwise.
    static bool postTo(std::uint64_t loopId, Task task);
    // Thread-safe: whether the loop with that id() still exists.
    static bool exists(std::uint64_t loopId);

    TimerId startTimer(Millis periodMs, TimerRepeat repeat, std::function<void()> callback);
    // Safe from inside the timer's own callback; unknown ids are ignored.
    void stopTimer(TimerId id);
    bool isTimerActive(TimerId id) const;

    SocketWatchId watchSocket(int fd, unsigned socketEvents, SocketCallback callback);
    void changeSocketWatch(SocketWatchId id, unsigned socketEvents);
    void unwatchSocket(SocketWatchId id);

    // Called once per frame while frames are wanted. A callback added during a
    // frame first runs on the next frame.
    std::uint64_t addFrameCallback(FrameCallback callback, FrameStage stage = FrameStage::Update);
    void removeFrameCallback(std::uint64_t id);
    // Something changed: run a frame (frame callbacks, then render) soon.
    void requestFrame();
    // Keep frames coming every period (animations); counted, each call needs a release.
    void holdFrames();
    void releaseFrames();
    std::uint64_t frameCount() const;

    // Real clock: runs until quit(). Returns the exit code.
    int run();
    void quit(int exitCode = 0);
    bool quitting() const;
    int exitCode() const;

    // One turn: wait (up to maxWaitMs of real time; -1 without limit) and handle
    // what is due. On the virtual clock the wait is for sockets and posted tasks
    // only and the clock does not move.
    void runOnce(Millis maxWaitMs);
    // Runs turns until done() is true or realTimeoutMs of real time passed (the
    // clock does not move on a virtual loop). Returns done().
    bool runUntil(const std::function<bool()>& done, Millis realTimeoutMs);

    // Virtual clock only: move time forward, firing timers, tasks, sockets and
    // frames that fall due in order.
    void advance(Millis ms);
    // Virtual clock only: run exactly n frames, advancing the clock one frame
    // period before each.
    void runFrames(int n);
    // Run posted tasks and ready sockets without moving the clock.
    void drain();

    // Installed by the window/stage layer: waits for window-system events and
    // renders frames.
    void setBackend(LoopBackend* backend);
    LoopBackend* backend() const;

    ClockKind clockKind() const;
    // Unique per loop object of this process (never reused).
    std::uint64_t id() const;
    // True on the thread that created the loop.
    bool onLoopThread() const;
    // True while frame callbacks run.
    bool inFrame() const;
    // Whether a frame is due to run (requested or held).
    bool frameWanted() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
