/*
 * Ties one loop timer to a movable handle. start() records the loop, its id and the timer's id;
 * stop() and active() reach the loop only through loopOrNull(), so a handle may outlive its loop.
 */
#include "platform/loop/Timer.h"

#include <cassert>
#include <utility>

namespace platform {

Timer::~Timer() { stop(); }

// Empties the source, so its destructor stops nothing and the timer runs on under the new handle.
Timer::Timer(Timer&& other) noexcept
    : loop_(std::exchange(other.loop_, nullptr)),
      loopId_(std::exchange(other.loopId_, 0)),
      id_(std::exchange(other.id_, TimerId{})) {}

Timer& Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        stop();
        loop_ = std::exchange(other.loop_, nullptr);
        loopId_ = std::exchange(other.loopId_, 0);
        id_ = std::exchange(other.id_, TimerId{});
    }
    return *this;
}

bool Timer::start(Millis periodMs, TimerRepeat repeat, std::function<void()> callback, Loop* loop) {
    // Comes before the null check: a start() without a loop still ends the previous timer.
    stop();
    if (loop == nullptr) return false;
    assert(loop->onLoopThread() && "platform::Timer started off its loop's thread");
    loop_ = loop;
    loopId_ = loop->id();
    id_ = loop->startTimer(periodMs, repeat, std::move(callback));
    return true;
}

void Timer::stop() {
    if (Loop* loop = loopOrNull()) {
        assert(loop->onLoopThread() && "platform::Timer stopped off its loop's thread");
        loop->stopTimer(id_);
    }
    // Reset even when the loop is gone, so a repeated stop() does nothing.
    loop_ = nullptr;
    loopId_ = 0;
    id_ = TimerId{};
}

bool Timer::active() const {
    Loop* loop = loopOrNull();
    return loop != nullptr && loop->isTimerActive(id_);
}

// The loop may have ended before the handle (a process-wide owner, a test's
// loop): its id tells whether the pointer still means anything.
Loop* Timer::loopOrNull() const {
    if (loop_ == nullptr || !id_ || !Loop::exists(loopId_)) return nullptr;
    return loop_;
}

}  // namespace platform
