#include "orvex/ui/effects/roller/VelocityLogger.h"

namespace orvex::ui::effects::roller {

VelocityLogger::~VelocityLogger() {
    cancelLogging();
}

void VelocityLogger::startLogging() {
    cancelLogging();
    // NOTE: both samples start here. A release before the first tick (a fast flick
    // within 10 ms) would otherwise measure against the previous gesture's last sample,
    // or the origin, and throw the content to an end.
    older_ = newest_ = pointerOnStage();
    timer_.start(SAMPLE_PERIOD_MS, platform::TimerRepeat::Repeat, [this] { sample(); });
}

platform::display::Point VelocityLogger::stopLogging() {
    cancelLogging();
    return {newest_.x - older_.x, newest_.y - older_.y};
}

void VelocityLogger::cancelLogging() {
    timer_.stop();
}

void VelocityLogger::sample() {
    older_ = newest_;
    newest_ = pointerOnStage();
}

}  // namespace orvex::ui::effects::roller
