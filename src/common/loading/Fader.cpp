/*
 * Both directions share one frame listener. fadeIn and fadeOut count the holders and hand a
 * direction to run; frame then moves the alpha one step at a time and drops the listener at either
 * end.
 */
#include "common/loading/Fader.h"

namespace common::loading {

namespace {

// The steps are meant exactly (ten of 0.1 make 1): rounding errors of the sums
// must not add a frame.
constexpr double EPSILON = 1e-9;

}  // namespace

Fader::Fader() {
    setAlpha(0);
}

void Fader::fadeIn() {
    ++depth_;
    // A surplus fadeOut leaves the depth at -1, and the next fadeIn then only brings it back to 0
    // and starts nothing.
    if (depth_ < 1)
        return;
    run(1);
}

void Fader::fadeOut() {
    --depth_;
    if (depth_ > 0)
        return;
    run(-1);
}

void Fader::run(int direction) {
    // Read before the new direction is stored: a fade under way already has its listener.
    const bool idle = direction_ == 0;
    direction_ = direction;
    if (idle)
        addEventListener(platform::display::Event::ENTER_FRAME, this, &Fader::frame);
}

void Fader::frame(platform::display::Event&) {
    if (direction_ == 1) {
        const double next = alpha() + IN_STEP;
        if (next < 1 - EPSILON) {
            setAlpha(next);
            return;
        }
        direction_ = 0;
        removeEventListener(platform::display::Event::ENTER_FRAME, this, &Fader::frame);
        setAlpha(1);
    } else if (direction_ == -1) {
        const double next = alpha() - OUT_STEP;
        if (next > EPSILON) {
            setAlpha(next);
            return;
        }
        direction_ = 0;
        removeEventListener(platform::display::Event::ENTER_FRAME, this, &Fader::frame);
        removeFromStage();
    }
}

}  // namespace common::loading
