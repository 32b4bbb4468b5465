#pragma once
// The first level of the scroll roller: samples the pointer every 10 ms while a
// drag runs, so that a release knows how fast the finger was moving.
//
// The velocity is the last displacement between two samples (stage pixels per
// 10 ms); a release before the first 10 ms have passed has no velocity.

#include "platform/display/Geometry.h"
#include "platform/loop/Timer.h"

namespace orvex::ui::effects::roller {

class VelocityLogger {
public:
    static constexpr platform::Millis SAMPLE_PERIOD_MS = 10;

    VelocityLogger() = default;
    virtual ~VelocityLogger();
    VelocityLogger(const VelocityLogger&) = delete;
    VelocityLogger& operator=(const VelocityLogger&) = delete;

    bool logging() const { return timer_.active(); }

protected:
    // Stops an earlier sampler, takes the pointer as both samples and samples again
    // every SAMPLE_PERIOD_MS.
    void startLogging();
    // Stops the sampler; returns newest - older.
    platform::display::Point stopLogging();
    // Stops the sampler without reading it (reset, destroy).
    void cancelLogging();

    // Where the pointer is, in stage coordinates.
    virtual platform::display::Point pointerOnStage() const = 0;

private:
    void sample();

    platform::display::Point older_;
    platform::display::Point newest_;
    platform::Timer timer_;
};

}  // namespace orvex::ui::effects::roller
