/*
 * Moves the panel along a quarter sine wave, driven by frame events. A motion is accepted only
 * from rest, and status and direction are updated together at its end, so callers can tell a
 * moving panel from a resting one.
 */
#include "pages/theater/chapter/Slider.h"

#include <cmath>
#include <numbers>

namespace pages::theater::chapter {

Slider::Slider() {
    onDestroy(this, &Slider::stopMotion);
}

bool Slider::slideIn() {
    return direction_ == 0 && status_ == CLOSED && start(1);
}

bool Slider::slideOut() {
    return direction_ == 0 && status_ == OPEN && start(-1);
}

bool Slider::start(int direction) {
    angle_ = 0;
    direction_ = direction;
    // NOTE: nothing of the panel takes the pointer while it moves: the grip cannot be
    // pressed twice.
    setMouseEnabled(false);
    setMouseChildren(false);
    addEventListener(platform::display::Event::ENTER_FRAME, this, &Slider::step);
    return true;
}

void Slider::step(platform::display::Event&) {
    const double W = width();
    angle_ += SPEED;
    if (angle_ < std::numbers::pi / 2) {
        // Opening starts slowly and speeds up, closing starts fast and slows down.
        setX(direction_ == 1 ? -W * std::cos(angle_) : -W * std::sin(angle_));
        return;
    }
    // The angle goes from 1.5 to 1.575 and never hits pi/2 exactly, so the end position is set
    // outright.
    setX(direction_ == 1 ? 0 : -W);
    removeEventListener(platform::display::Event::ENTER_FRAME, this, &Slider::step);
    setMouseEnabled(true);
    setMouseChildren(true);
    status_ = direction_;
    direction_ = 0;
}

void Slider::stopMotion(orvex::events::OVEvent&) {
    // Destruction in mid-motion must not leave a frame listener on the panel.
    removeEventListener(platform::display::Event::ENTER_FRAME, this, &Slider::step);
}

}  // namespace pages::theater::chapter
