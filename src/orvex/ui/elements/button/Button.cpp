/*
 * Turns raw pointer events into button events that carry the button's name. The press position
 * passes from press_ to releasedPress_ on release and is used up by the click, so a click counts
 * only after a press and a release heard here. enabled_ gates the outgoing events and is switched
 * by a property or by requests heard on the stage.
 */
#include "orvex/ui/elements/button/Button.h"

#include <cmath>
#include <utility>

#include "orvex/events/ButtonEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/effects/roller/Roller.h"
#include "orvex/ui/elements/property/PropertyName.h"
#include "orvex/ui/elements/property/PropertyValue.h"

namespace orvex::ui::elements::button {

using events::ButtonEventType;
using events::EventTarget;
using platform::display::PointerButton;
using platform::display::PointerEvent;
using property::PropertyName;

Button::Button() {
    signProperty(PropertyName::CONTENT, this, &Button::applyContent);
    signProperty(PropertyName::DISABLED, this, &Button::applyDisabled);
    onAfterCreateChildren(this, &Button::childrenCreated);
}

void Button::applyContent(const std::string& value) {
    setContent(factory::Factory::createObjectAs<platform::display::DisplayObject>(value));
}

void Button::applyDisabled(const std::string& value) {
    // Any other value leaves the state as it is; it does not enable a disabled button.
    if (value == property::PropertyValue::TRUE)
        enabled_ = false;
}

void Button::childrenCreated(events::OVEvent&) {
    attachEvent(PointerEvent::POINTER_DOWN, this, &Button::pressed);
    attachEvent(PointerEvent::POINTER_UP, this, &Button::released);
    attachEvent(PointerEvent::CLICK, this, &Button::clicked);
    attachEvent(ButtonEventType::ENABLE, this, &Button::enableRequested, EventTarget::STAGE);
    attachEvent(ButtonEventType::DISABLE, this, &Button::disableRequested, EventTarget::STAGE);
    setWidth(width());
    setHeight(height());
}

void Button::pressed(PointerEvent& event) {
    if (!enabled_ || event.button != PointerButton::Primary)
        return;
    press_ = event.stagePosition();
    // A release elsewhere ends the gesture too; the stage hears every release, after
    // the button has heard its own.
    if (auto* root = stage())
        attachEvent(PointerEvent::POINTER_UP, this, &Button::gestureEnded, root);
    sendEvent(ButtonEventType::MOUSE_DOWN, true, name());
}

void Button::released(PointerEvent& event) {
    if (event.button != PointerButton::Primary)
        return;
    // The platform's click on the button, if any, comes right after this release.
    releasedPress_ = std::exchange(press_, std::nullopt);
    // The handover comes before this check, so a button disabled during a press keeps no old
    // position in press_.
    if (!enabled_)
        return;
    sendEvent(ButtonEventType::MOUSE_UP, true, name());
}

void Button::clicked(PointerEvent& event) {
    // Taking the value out even when the click is refused keeps a later click from using an old
    // press.
    const std::optional<platform::display::Point> press = std::exchange(releasedPress_, std::nullopt);
    if (!enabled_ || !press)
        return;
    // With SPACE() at 15 the tolerance is 7.5, so a shift of 7 still clicks and 8 does not;
    // dividing by 2.0 keeps the half.
    const double tolerance = effects::roller::Roller::SPACE() / 2.0;
    if (std::fabs(event.stageX - press->x) > tolerance || std::fabs(event.stageY - press->y) > tolerance)
        return;
    sendEvent(ButtonEventType::CLICK, true, name());
}

void Button::gestureEnded(PointerEvent& event) {
    if (event.button != PointerButton::Primary)
        return;
    // After a release on the button, released() has already moved the position on, so this clears
    // nothing the click needs.
    press_.reset();
    if (auto* root = stage())
        detachEvent(PointerEvent::POINTER_UP, this, &Button::gestureEnded, root);
}

void Button::enableRequested(events::OVEvent& event) {
    // The name in dataA picks the button meant, so buttons sharing a name switch together.
    if (event.dataA.toText() == name())
        enabled_ = true;
}

void Button::disableRequested(events::OVEvent& event) {
    if (event.dataA.toText() == name())
        enabled_ = false;
}

}  // namespace orvex::ui::elements::button
