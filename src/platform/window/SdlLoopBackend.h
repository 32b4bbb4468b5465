#pragma once
// Waits in SDL_WaitEventTimeout. post() wakes it with a user event; watched
// sockets wake it through a waiter thread that only watches readiness (poll)
// and pushes a wake event, so every socket callback still runs on the loop
// thread. Private to the platform (uses SDL).
//
// Video drivers without a wake-up mechanism (offscreen, dummy) would make
// SDL_WaitEventTimeout poll every millisecond; they have no input of their own,
// so there the backend waits in poll() on the sockets and an eventfd instead.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/loop/LoopBackend.h"

union SDL_Event;

namespace platform::window {

class SdlLoopBackend : public LoopBackend {
public:
    // Auto: SDL's wait where the driver can be woken, poll() otherwise.
    enum class WaitMode { Auto, SdlWait, Poll };

    // `handler` receives every SDL event except the backend's own wake events.
    // NOTE: needs SDL's video subsystem initialised.
    explicit SdlLoopBackend(std::function<void(const SDL_Event&)> handler, WaitMode mode = WaitMode::Auto);
    ~SdlLoopBackend() override;

    void wait(Millis timeoutMs, const std::vector<WatchedSocket>& sockets) override;
    void wake() override;

private:
    void waiterMain();
    void arm(const std::vector<WatchedSocket>& sockets);
    void waitInPoll(Millis timeoutMs, const std::vector<WatchedSocket>& sockets);
    void handlePending();

    std::function<void(const SDL_Event&)> handler_;
    std::uint32_t wakeEvent_ = 0;
    bool sdlWaits_ = true;  // SDL_WaitEventTimeout sleeps for real with this driver
    int wakeFd_ = -1;       // poll() mode: post() wakes the wait through it

    std::mutex mutex_;
    std::condition_variable armedChanged_;
    std::vector<WatchedSocket> sockets_;  // what the waiter watches while armed
    bool armed_ = false;
    bool stopping_ = false;
    int controlFd_ = -1;  // interrupts the waiter's poll
    std::thread waiter_;
};

}  // namespace platform::window
