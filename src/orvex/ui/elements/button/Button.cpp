#include "orvex/ui/elements/button/Button.h"

#include <cmath>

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
    sendEvent(ButtonEventType::MOUSE_DOWN, true, name());
}

void Button::released(PointerEvent& event) {
    if (!enabled_ || event.button != PointerButton::Primary)
        return;
    sendEvent(ButtonEventType::MOUSE_UP, true, name());
}

void Button::clicked(PointerEvent& event) {
    if (!enabled_)
        return;
    const double tolerance = effects::roller::Roller::SPACE() / 2.0;
    if (std::fabs(event.stageX - press_.x) > tolerance || std::fabs(event.stageY - press_.y) > tolerance)
        return;
    sendEvent(ButtonEventType::CLICK, true, name());
}

void Button::enableRequested(events::OVEvent& event) {
    if (event.dataA.toText() == name())
        enabled_ = true;
}

void Button::disableRequested(events::OVEvent& event) {
    if (event.dataA.toText() == name())
        enabled_ = false;
}

}  // namespace orvex::ui::elements::button
