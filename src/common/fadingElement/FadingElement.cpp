/*
 * Moves alpha one step per frame through a single ENTER_FRAME listener. Both fadeIn and fadeOut
 * set the direction and share run, and frame reads the direction anew each time until the fade
 * ends.
 */
#include "common/fadingElement/FadingElement.h"

#include <string>

#include "events/FadingEventType.h"

namespace common::fadingElement {

namespace {

// The steps are meant exactly (five of 0.2 make 1): rounding errors of the sums
// must not add a frame.
constexpr double EPSILON = 1e-9;

}  // namespace

FadingElement::FadingElement() = default;

void FadingElement::fadeIn() {
    direction_ = 1;
    setVisible(true);
    run();
}

void FadingElement::fadeOut() {
    direction_ = -1;
    run();
}

void FadingElement::run() {
    // The listener is already attached during a fade and must not be added twice.
    if (fading_)
        return;
    fading_ = true;
    addEventListener(platform::display::Event::ENTER_FRAME, this, &FadingElement::frame);
}

void FadingElement::frame(platform::display::Event&) {
    if (direction_ == 1) {
        const double next = alpha() + STEP;
        if (next < 1 - EPSILON) {
            setAlpha(next);
            return;
        }
        setAlpha(1);
    } else {
        const double next = alpha() - STEP;
        if (next > EPSILON) {
            setAlpha(next);
            return;
        }
        // From 1, alpha goes through 0.8, 0.6, 0.4 and 0.2 before this, so a later fadeIn starts
        // at about 0.2.
        setVisible(false);
    }
    // Cleared before the event goes out, so that a handler can start the next fade.
    fading_ = false;
    removeEventListener(platform::display::Event::ENTER_FRAME, this, &FadingElement::frame);
    sendEvent(direction_ == 1 ? events::FadingEventType::FADE_IN_COMPLETED
                              : events::FadingEventType::FADE_OUT_COMPLETED);
}

}  // namespace common::fadingElement
