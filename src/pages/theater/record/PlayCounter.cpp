/*
 * Adds up played media time in segments. The notification methods set flags and let update() open
 * or close a segment when running() changes; ticks lengthen the open one. extend() decides whether
 * a new time continues the segment or starts another, commit() books a segment's seconds and
 * range, and take() hands over the totals without interrupting an open segment.
 */
#include "pages/theater/record/PlayCounter.h"

#include <utility>

namespace pages::theater::record {

namespace {
constexpr double STILL = 0.001;  // a step back this small is the same moment
}

void PlayCounter::starting(platform::Millis now) {
    // No media time comes with this call, so the segment closes at its last known end: no media
    // seconds are added, but the running time up to now is.
    if (open_)
        close(segmentEnd_, now);
    stopped_ = false;
    paused_ = false;
    buffering_ = true;
}

void PlayCounter::buffering(double t, platform::Millis now) {
    buffering_ = true;
    update(t, now);
}

void PlayCounter::bufferFull(double t, platform::Millis now) {
    buffering_ = false;
    update(t, now);
}

void PlayCounter::paused(double t, platform::Millis now) {
    paused_ = true;
    update(t, now);
}

void PlayCounter::resumed(double t, platform::Millis now) {
    paused_ = false;
    update(t, now);
}

void PlayCounter::stopped(double t, platform::Millis now) {
    stopped_ = true;
    update(t, now);
}

void PlayCounter::tick(double t, platform::Millis now) {
    if (open_)
        extend(t, now);
}

void PlayCounter::setRate(double rate) {
    if (rate > 0)
        rate_ = rate;
}

void PlayCounter::update(double t, platform::Millis now) {
    if (running() && !open_)
        open(t, now);
    else if (!running() && open_)
        close(t, now);
}

void PlayCounter::open(double t, platform::Millis now) {
    open_ = true;
    segmentStart_ = segmentEnd_ = t;
    segmentAt_ = now;
    runningSince_ = now;
    counted_.position = t;
    if (!hasSince_) {
        counted_.since = now;
        hasSince_ = true;
    }
}

void PlayCounter::extend(double t, platform::Millis now) {
    const double step = t - segmentEnd_;
    // At rate 1 and 1000 ms after the last time, 1.25 + 0.5 = 1.75 s are allowed: from 10, a tick
    // at 11.7 extends the segment, while one at 12 books it up to 10 and restarts at 12.
    const double allowed = rate_ * RATE_SLACK * static_cast<double>(now - segmentAt_) / 1000.0 + JUMP_SLACK;
    if (step >= 0 && step <= allowed) {
        segmentEnd_ = t;
        segmentAt_ = now;
    } else if (step < -STILL || step > allowed) {
        commit();
        segmentStart_ = segmentEnd_ = t;
        segmentAt_ = now;
    }
    counted_.position = segmentEnd_;
}

void PlayCounter::close(double t, platform::Millis now) {
    extend(t, now);
    commit();
    counted_.playingMs += now - runningSince_;
    open_ = false;
}

void PlayCounter::commit() {
    counted_.playedSeconds += segmentEnd_ - segmentStart_;
    counted_.covered.add(segmentStart_, segmentEnd_);
    // Emptying the segment keeps a second commit from counting the same seconds again.
    segmentStart_ = segmentEnd_;
}

platform::Millis PlayCounter::playingMs(platform::Millis now) const {
    return counted_.playingMs + (open_ ? now - runningSince_ : 0);
}

PlayCounter::Counted PlayCounter::take(platform::Millis now) {
    if (open_) {
        commit();
        counted_.playingMs += now - runningSince_;
        // The running time so far goes out with this take, so the count restarts here or the next
        // take would include it twice.
        runningSince_ = now;
    }
    Counted out = std::move(counted_);
    counted_ = Counted{};
    counted_.position = out.position;
    // An open segment makes the next span begin now; otherwise the next open() sets its beginning.
    hasSince_ = open_;
    counted_.since = now;
    return out;
}

}  // namespace pages::theater::record
