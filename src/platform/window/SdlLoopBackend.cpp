/*
 * Blocks the loop thread until an SDL event, a ready socket, a wake() or the timeout, then passes
 * SDL events to the handler on that thread. In SDL mode wait() arms a waiter thread, which polls
 * the sockets and calls wake() once when one is ready. In poll mode there is no such thread, and
 * wait() polls the sockets and wakeFd_ itself. The mutex guards the socket list and the armed and
 * stopping flags shared with the waiter.
 */
#include "platform/window/SdlLoopBackend.h"

#include <SDL.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::window {

namespace {

// Order counts: the same sockets in another order are treated as a change, which costs only one
// extra signal.
bool sameSockets(const std::vector<WatchedSocket>& a, const std::vector<WatchedSocket>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].fd != b[i].fd || a[i].events != b[i].events)
            return false;
    return true;
}

void signalFd(int fd) {
    std::uint64_t one = 1;
    // A write that fails because the counter is full leaves the descriptor readable, so the
    // wake-up still arrives.
    ssize_t n = ::write(fd, &one, sizeof one);
    (void)n;
}

}  // namespace

SdlLoopBackend::SdlLoopBackend(std::function<void(const SDL_Event&)> handler, WaitMode mode)
    : handler_(std::move(handler)) {
    wakeEvent_ = SDL_RegisterEvents(1);
    const char* driver = SDL_GetCurrentVideoDriver();
    bool cannotWake = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // An explicit mode overrides the driver check.
    sdlWaits_ = mode == WaitMode::SdlWait || (mode == WaitMode::Auto && !cannotWake);
    controlFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (sdlWaits_)
        waiter_ = std::thread([this] { waiterMain(); });
}

SdlLoopBackend::~SdlLoopBackend() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The waiter may be asleep on the condition or inside poll(), so both are signalled. The join
    // comes before the closes, so it never polls a closed descriptor.
    armedChanged_.notify_all();
    signalFd(controlFd_);
    if (waiter_.joinable())
        waiter_.join();
    ::close(controlFd_);
    ::close(wakeFd_);
}

void SdlLoopBackend::wake() {
    if (!sdlWaits_) {
        signalFd(wakeFd_);
        return;
    }
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
}

void SdlLoopBackend::arm(const std::vector<WatchedSocket>& sockets) {
    std::lock_guard lock(mutex_);
    bool changed = !sameSockets(sockets, sockets_);
    if (armed_ && !changed)
        return;  // the waiter already watches exactly these
    sockets_ = sockets;
    armed_ = !sockets.empty();
    // Re-arming an unchanged list needs only this, as the waiter is then not polling for it. A
    // changed list also needs the control signal, because a running poll() uses a copy of the old
    // one.
    armedChanged_.notify_all();
    if (changed)
        signalFd(controlFd_);
}

void SdlLoopBackend::waiterMain() {
    std::vector<pollfd> fds;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            armedChanged_.wait(lock, [this] { return armed_ || stopping_; });
            if (stopping_)
                return;
            fds.clear();
            for (const WatchedSocket& s : sockets_) {
                short events = 0;
                if (s.events & SocketRead)
                    events |= POLLIN;
                if (s.events & SocketWrite)
                    events |= POLLOUT;
                fds.push_back({s.fd, events, 0});
            }
        }
        // Kept last, so that back() finds it and the readiness loop can leave it out.
        fds.push_back({controlFd_, POLLIN, 0});
        int n = ::poll(fds.data(), fds.size(), -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (fds.back().revents & POLLIN) {
            // Reading resets the counter; otherwise every later poll() would return at once.
            std::uint64_t value;
            ssize_t r = ::read(controlFd_, &value, sizeof value);
            (void)r;
        }
        bool ready = false;
        for (std::size_t i = 0; i + 1 < fds.size(); ++i) ready = ready || fds[i].revents != 0;
        if (!ready)
            continue;  // the watch list changed, or stopping: look again
        {
            // NOTE: one wake per arming; the loop thread re-arms after handling the sockets,
            // so a socket left readable cannot make this thread spin.
            std::lock_guard lock(mutex_);
            armed_ = false;
        }
        // Comes after armed_ is cleared: the other way round, the loop thread could re-arm first
        // and have that undone, leaving its sockets unwatched.
        wake();
    }
}

void SdlLoopBackend::handlePending() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type != wakeEvent_)
            handler_(event);
}

void SdlLoopBackend::waitInPoll(Millis timeoutMs, const std::vector<WatchedSocket>& sockets) {
    // Events SDL queued by our own calls (resizes, full-screen changes) must not wait.
    SDL_PumpEvents();
    // With a zero timeout poll() still checks the sockets but does not sleep.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        timeoutMs = 0;
    std::vector<pollfd> fds;
    for (const WatchedSocket& s : sockets) {
        short events = 0;
        if (s.events & SocketRead)
            events |= POLLIN;
        if (s.events & SocketWrite)
            events |= POLLOUT;
        fds.push_back({s.fd, events, 0});
    }
    fds.push_back({wakeFd_, POLLIN, 0});
    ::poll(fds.data(), fds.size(), timeoutMs < 0 ? -1 : int(std::min<Millis>(timeoutMs, 1 << 30)));
    // Several wake() calls before this read collapse into one, and one made before poll() began is
    // not lost.
    if (fds.back().revents & POLLIN) {
        std::uint64_t value;
        ssize_t r = ::read(wakeFd_, &value, sizeof value);
        (void)r;
    }
    handlePending();
}

void SdlLoopBackend::wait(Millis timeoutMs, const std::vector<WatchedSocket>& sockets) {
    if (!sdlWaits_) {
        waitInPoll(timeoutMs, sockets);
        return;
    }
    arm(sockets);
    SDL_Event event;
    // A negative timeout waits without limit. Longer ones are cut to 2^30 ms, about 12 days, to
    // fit an int, so wait() can return before the time asked for.
    int got = timeoutMs < 0 ? SDL_WaitEvent(&event)
                            : SDL_WaitEventTimeout(&event, int(std::min<Millis>(timeoutMs, 1 << 30)));
    if (!got)
        return;
    // The wait has already taken one event off the queue, so it is handled before the rest are
    // drained.
    do {
        if (event.type != wakeEvent_)
            handler_(event);
    } while (SDL_PollEvent(&event));
}

}  // namespace platform::window
