#pragma once
// One deferred callback of the frame tick list. check() compares the delay
// with 0 and then counts it down; the callback runs when the delay was 0, once.

#include <functional>

namespace orvex::factory {

class Tick {
public:
    explicit Tick(std::function<void()> callback) : callback_(std::move(callback)) {}

    void check();
    bool destroyed() const { return destroyed_; }
    int delay() const { return delay_; }

private:
    std::function<void()> callback_;
    int delay_ = 1;
    bool destroyed_ = false;
};

}  // namespace orvex::factory
