#include "platform/media/MediaClock.h"

#include <chrono>

namespace platform::media {

double MediaClock::steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double MediaClock::valueAt(double now) const {
    return running_ ? pts_ + (now - at_) : pts_;
}

double MediaClock::get() const {
    const double now = steadySeconds();
    std::lock_guard lock(mutex_);
    return valueAt(now);
}

void MediaClock::set(double pts, int serial, bool running) {
    const double now = steadySeconds();
    std::lock_guard lock(mutex_);
    pts_ = pts;
    at_ = now;
    serial_ = serial;
    running_ = running;
}

void MediaClock::update(double pts, int serial) {
    const double now = steadySeconds();
    std::lock_guard lock(mutex_);
    if (serial != serial_) {
        return;
    }
    pts_ = pts;
    at_ = now;
    running_ = true;
}

void MediaClock::setRunning(bool running) {
    const double now = steadySeconds();
    std::lock_guard lock(mutex_);
    if (running_ == running) {
        return;
    }
    pts_ = valueAt(now);
    at_ = now;
    running_ = running;
}

int MediaClock::serial() const {
    std::lock_guard lock(mutex_);
    return serial_;
}

bool MediaClock::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

}  // namespace platform::media
