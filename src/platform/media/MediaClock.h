#pragma once
// The playback position. The audio callback sets it from the samples it hands to the device
// (the master clock); without audio it runs on the steady wall clock. While it is held
// (paused, buffering, stopped) it stands still.

#include <mutex>

namespace platform::media {

class MediaClock {
public:
    // Seconds of the position, now.
    double get() const;
    // The position is pts at this instant, under serial; running or held from here on.
    void set(double pts, int serial, bool running);
    // As set(pts, serial, true), but only while the clock still has that serial: a late
    // update from before a seek is ignored.
    void update(double pts, int serial);
    // Keeps the current position and runs or holds from here on.
    void setRunning(bool running);
    int serial() const;
    bool running() const;

    static double steadySeconds();

private:
    double valueAt(double now) const;

    mutable std::mutex mutex_;
    double pts_ = 0;
    double at_ = 0;
    int serial_ = 0;
    bool running_ = false;
};

}  // namespace platform::media
