/*
 * Turns raw pointer events into the framework's mouse events and decides when a release counts as
 * a click. While touch is enabled, a press stores its position in press_ and adds a release
 * listener on the stage. The element's own release consumes the position and may send a click; the
 * stage's release then ends the gesture and removes that extra listener.
 */
#include "orvex/ui/elements/element/TouchedSprite.h"

#include <cmath>
#include <utility>

#include "orvex/events/MouseEventType.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/property/PropertyName.h"
#include "orvex/ui/elements/property/PropertyValue.h"

namespace orvex::ui::elements::element {

using events::MouseEventType;
using platform::display::PointerEvent;
using property::PropertyValue;

namespace {
// Zero means not computed yet; a result below 1 is computed again at the next call.
int space = 0;
}

int TouchedSprite::SPACE() {
    if (space < 1) {
        // At 144 dots per inch and a display scale of 2 this gives 15 * 144 / 72 / 2 = 15. The
        // finite check below matters because converting an infinite or NaN value to int is
        // undefined.
        double v = 15 * factory::Factory::screenDpi() / 72 / factory::Factory::displayScale();
        space = std::isfinite(v) ? int(v) : 0;
    }
    return space;
}

void TouchedSprite::forgetSpace() {
    space = 0;
}

TouchedSprite::TouchedSprite() {
    signProperty(property::PropertyName::MOUSE, this, &TouchedSprite::applyMouse);
}

void TouchedSprite::applyMouse(const std::string& value) {
    if (value == PropertyValue::TRUE)
        setTouchEnabled(true);
    if (value == PropertyValue::FALSE)
        setTouchEnabled(false);
}

void TouchedSprite::setTouchEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled) {
        attachEvent(PointerEvent::POINTER_OVER, this, &TouchedSprite::pointerOver);
        attachEvent(PointerEvent::POINTER_OUT, this, &TouchedSprite::pointerOut);
        attachEvent(PointerEvent::POINTER_DOWN, this, &TouchedSprite::pointerDown);
        attachEvent(PointerEvent::POINTER_UP, this, &TouchedSprite::pointerUp);
    } else {
        // Detaching matches on the same owner and method pairs that were attached above, so the
        // two lists have to stay in step.
        detachEvent(PointerEvent::POINTER_OVER, this, &TouchedSprite::pointerOver);
        detachEvent(PointerEvent::POINTER_OUT, this, &TouchedSprite::pointerOut);
        detachEvent(PointerEvent::POINTER_DOWN, this, &TouchedSprite::pointerDown);
        detachEvent(PointerEvent::POINTER_UP, this, &TouchedSprite::pointerUp);
        // Disabling in the middle of a gesture also drops the stored press and its stage listener.
        forgetPress();
    }
}

void TouchedSprite::pointerOver(PointerEvent&) {
    sendEvent(MouseEventType::MOUSE_OVER, true);
}

void TouchedSprite::pointerOut(PointerEvent&) {
    sendEvent(MouseEventType::MOUSE_OUT, true);
}

void TouchedSprite::pointerDown(PointerEvent& event) {
    press_ = event.stagePosition();
    // A release elsewhere ends the gesture too; the stage hears every release, after
    // this element has heard its own.
    if (auto* root = stage())
        attachEvent(PointerEvent::POINTER_UP, this, &TouchedSprite::gestureEnded, root);
    sendEvent(MouseEventType::MOUSE_DOWN, true);
}

void TouchedSprite::pointerUp(PointerEvent& event) {
    // The press is taken out before any event is sent, so one press yields at most one click.
    const std::optional<platform::display::Point> press = std::exchange(press_, std::nullopt);
    // A MOUSE_UP handler may destroy this element, so the weak reference is tested before the
    // element is used again.
    platform::WeakRef<TouchedSprite> self(this);
    sendEvent(MouseEventType::MOUSE_UP, true);
    if (!self || !press)
        return;
    // With a tolerance of 15 the limit is 7.5 on each axis: a release 7 away in x and in y still
    // clicks, one 8 away in either does not.
    double half = SPACE() / 2.0;
    if (std::fabs(event.stageX - press->x) <= half && std::fabs(event.stageY - press->y) <= half)
        sendEvent(MouseEventType::MOUSE_CLICK, true);
}

void TouchedSprite::gestureEnded(PointerEvent&) {
    forgetPress();
}

void TouchedSprite::forgetPress() {
    press_.reset();
    // Without a stage there is no node to detach from, and just the position is cleared.
    if (auto* root = stage())
        detachEvent(PointerEvent::POINTER_UP, this, &TouchedSprite::gestureEnded, root);
}

}  // namespace orvex::ui::elements::element
