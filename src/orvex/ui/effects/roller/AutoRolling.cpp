/*
 * Moves the content frame by frame towards a bounded position. A request stores the goal and speed
 * and makes sure one frame listener runs; each frame then steps the axes in motion until one
 * arrives. Both axes share one speed, so the latest request sets the pace for both.
 */
#include "orvex/ui/effects/roller/AutoRolling.h"

#include <cmath>

namespace orvex::ui::effects::roller {

using platform::display::Event;

AutoRolling::~AutoRolling() {
    stopRolling();
}

void AutoRolling::rollToX(double wanted, double speed) {
    wantedX_ = boundX(wanted);
    speed_ = std::fabs(speed);
    rollingX_ = true;
    startRolling();
}

void AutoRolling::rollToY(double wanted, double speed) {
    wantedY_ = boundY(wanted);
    speed_ = std::fabs(speed);
    rollingY_ = true;
    startRolling();
}

void AutoRolling::startRolling() {
    if (listening_)
        return;
    auto* viewport = target();
    if (viewport == nullptr)
        return;
    listening_ = true;
    viewport->addEventListener(Event::ENTER_FRAME, this, &AutoRolling::onRollFrame);
}

void AutoRolling::stopRolling() {
    rollingX_ = rollingY_ = false;
    if (!listening_)
        return;
    listening_ = false;
    if (auto* viewport = target())
        viewport->removeEventListener(Event::ENTER_FRAME, this, &AutoRolling::onRollFrame);
}

void AutoRolling::onRollFrame(Event&) {
    rollStep();
}

// With position -100, wanted -130 and speed 20, the first step gives -120; the remaining 10 is
// within one step, so the next lands exactly on -130.
bool AutoRolling::stepAxis(double position, double wanted, double& next) const {
    if (position - wanted > speed_) {
        next = position - speed_;
        return false;
    }
    if (wanted - position > speed_) {
        next = position + speed_;
        return false;
    }
    next = wanted;
    return true;
}

void AutoRolling::rollStep() {
    if (content() == nullptr) {
        stopRolling();
        return;
    }
    bool arrived = false;
    double next = 0;
    if (rollingX_) {
        arrived = stepAxis(contentX(), wantedX_, next) || arrived;
        placeContentX(next);
    }
    if (rollingY_) {
        // stepAxis stands before the || so that this axis still moves in the frame where X
        // arrives.
        arrived = stepAxis(contentY(), wantedY_, next) || arrived;
        placeContentY(next);
    }
    if (arrived)
        stopRolling();
}

}  // namespace orvex::ui::effects::roller
