#pragma once
// The waiting strategy of a loop with a window: it waits for window-system
// events, dispatches them, and can be woken from any thread. Installed by the
// window with Loop::setBackend; a loop without one waits with poll().

#include <vector>

#include "platform/loop/Loop.h"

namespace platform {

struct WatchedSocket {
    int fd = -1;
    unsigned events = 0;  // SocketEvents wanted
};

class LoopBackend {
public:
    virtual ~LoopBackend() = default;

    // Waits up to timeoutMs (-1: no limit, 0: just look) for a window-system event,
    // a wake() or readiness of one of `sockets`, then handles every pending
    // window-system event. Returns early on any of them; the loop checks the
    // sockets itself afterwards.
    virtual void wait(Millis timeoutMs, const std::vector<WatchedSocket>& sockets) = 0;
    // Thread-safe: makes a running or the next wait() return at once.
    virtual void wake() = 0;
};

}  // namespace platform
