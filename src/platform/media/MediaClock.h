#pragma once
// The playback position, in media seconds. The audio callback moves it from the samples it hands
// to the device (the master clock); without audio it runs on the steady wall clock. Between
// updates it runs at its speed (2: two media seconds a second). While it is held (paused,
// buffering, stopped) it stands still, and nothing but set() moves it.

#include <mutex>

namespace platform::media {

class MediaClock {
public:
    // Seconds of the position, now.
    double get() const;
    // The position is pts at this instant, under serial (a seek or the start); held.
    void set(double pts, int serial);
    // From the audio callback: the position is pts now and runs on. Ignored while held, and
    // when the serial is not the clock's: a late update from before a seek or a hold.
    void update(double pts, int serial);
    // Stops the clock where it is; updates are ignored until release().
    void hold();
    // Accepts updates again; running: also runs on the wall clock from here.
    void release(bool running);
    int serial() const;
    // Media seconds per wall second from now on; the position so far is kept.
    void setSpeed(double speed);
    double speed() const;

    static double steadySeconds();

private:
    double valueAt(double now) const;

    mutable std::mutex mutex_;
    double pts_ = 0;
    double at_ = 0;
    int serial_ = 0;
    bool running_ = false;
    bool held_ = true;
    double speed_ = 1;
};

}  // namespace platform::media
