#pragma once
// A timer that belongs to its owner: destroying (or moving over) the handle
// stops the timer, so a callback can never outlive what it was started for.
//
//   start() ...... (re)starts on the given loop (default: Loop::current());
//                  a running timer of the same handle is stopped first
//   stop() ....... safe from inside the callback, and when the loop is gone
//   active() ..... still scheduled (a Once timer is inactive once it fired)
//
// NOTE: like the loop's own timer calls, every member runs on the loop thread.

#include "platform/loop/Loop.h"

#include <cstdint>
#include <functional>

namespace platform {

class Timer {
public:
    Timer() = default;
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    Timer(Timer&& other) noexcept;
    Timer& operator=(Timer&& other) noexcept;

    // Returns false (and starts nothing) when there is no loop.
    bool start(Millis periodMs, TimerRepeat repeat, std::function<void()> callback,
               Loop* loop = Loop::current());
    void stop();
    bool active() const;

private:
    Loop* loopOrNull() const;

    Loop* loop_ = nullptr;
    std::uint64_t loopId_ = 0;
    TimerId id_;
};

}  // namespace platform
