#pragma once

#include <atomic>
#include <csignal>

namespace server::cli {

// SIGTERM and SIGINT as an orderly request to stop. Construct it before any thread starts: it blocks
// both signals, so every later thread inherits the mask and only wait() receives them.
class ShutdownSignal {
public:
    ShutdownSignal();
    ~ShutdownSignal();
    ShutdownSignal(const ShutdownSignal&) = delete;
    ShutdownSignal& operator=(const ShutdownSignal&) = delete;

    // Returns the signal number once one arrives, or 0 once release() was called.
    int wait();
    void release() { released_ = true; }

private:
    sigset_t signals_;
    sigset_t previous_;
    std::atomic<bool> released_{false};
};

}  // namespace server::cli
