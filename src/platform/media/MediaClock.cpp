/*
 * Keeps a media position as an anchor, pts_ taken at wall time at_, and extrapolates from it while
 * running_. Several threads share this state, so it is read and written under mutex_. A change of
 * speed and a hold first fold the elapsed time into pts_, so the position does not jump.
 */
#include "platform/media/MediaClock.h"

#include <chrono>

namespace platform::media {

double MediaClock::steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double MediaClock::valueAt(double now) const {
    // Example: pts_ 10, at_ 100 and speed_ 2 give 13 at now = 101.5. The caller holds mutex_.
    return running_ ? pts_ + (now - at_) * speed_ : pts_;
}

double MediaClock::get() const {
    const double now = steadySeconds();
    std::lock_guard lock(mutex_);
    return valueAt(now);
}

void MediaClock::set(double pts, int serial) {
    const double now = steadySeconds();
    std::lock_guard lock(mutex_);
    pts_ = pts;
    at_ = now;
    serial_ = serial;
    running_ = false;
    held_ = true;
}

void MediaClock::update(double pts, int serial) {
    const double now = steadySeconds();
    std::lock_guard lock(mutex_);
    if (held_ || serial != serial_) {
        return;
    }
    pts_ = pts;
    at_ = now;
    running_ = true;
}

void MediaClock::hold() {
    const double now = steadySeconds();
    std::lock_guard lock(mutex_);
    pts_ = valueAt(now);
    at_ = now;
    running_ = false;
    held_ = true;
}

void MediaClock::release(bool running) {
    const double now = steadySeconds();
    std::lock_guard lock(mutex_);
    held_ = false;
    // A clock already running keeps its anchor; moving at_ alone would lose the time since.
    if (running && !running_) {
        at_ = now;
        running_ = true;
    }
}

void MediaClock::setSpeed(double speed) {
    const double now = steadySeconds();
    std::lock_guard lock(mutex_);
    pts_ = valueAt(now);
    at_ = now;
    speed_ = speed;
}

double MediaClock::speed() const {
    std::lock_guard lock(mutex_);
    return speed_;
}

int MediaClock::serial() const {
    std::lock_guard lock(mutex_);
    return serial_;
}

}  // namespace platform::media
