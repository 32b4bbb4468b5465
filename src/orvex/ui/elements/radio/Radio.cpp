/*
 * Keeps a group exclusive without any central list: each radio listens on the stage for the event
 * that a newly selected one sends. A click selects the radio and announces its group, and the
 * others in that group then clear themselves. Attributes set the starting state, and the listeners
 * are attached once the children exist. Enabling and disabling address a whole group rather than
 * one radio.
 */
#include "orvex/ui/elements/radio/Radio.h"

#include "orvex/events/EventTarget.h"
#include "orvex/events/RadioEventType.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/property/PropertyName.h"
#include "orvex/ui/elements/property/PropertyValue.h"

namespace orvex::ui::elements::radio {

using events::EventTarget;
using events::RadioEventType;
using platform::display::PointerEvent;
using property::PropertyName;
using property::PropertyValue;

Radio::Radio() {
    signProperty(PropertyName::CONTENT, this, &Radio::applyContent);
    signProperty(PropertyName::DISABLED, this, &Radio::applyDisabled);
    signProperty(PropertyName::SELECTED, this, &Radio::applySelected);
    signProperty(PropertyName::GROUP, this, &Radio::applyGroup);
    onAfterCreateChildren(this, &Radio::childrenCreated);
    onDestroy(this, &Radio::dropLooks);
}

void Radio::applyContent(const std::string& value) {
    // Empties positions 0 and 1 so that the two looks added below land where the look constants
    // expect them.
    looks_.clear();
    const std::size_t split = value.find(';');
    // The selected look comes first here, the reverse of a pin's content: "a;b" shows "a" when
    // selected, and a plain "a" leaves the unselected name empty.
    const std::string selectedName = value.substr(0, split);
    const std::string unselectedName = split == std::string::npos ? std::string() : value.substr(split + 1);
    looks_.add(factory::Factory::createObjectAs<platform::display::DisplayObject>(selectedName));
    looks_.add(factory::Factory::createObjectAs<platform::display::DisplayObject>(unselectedName));
}

void Radio::applyDisabled(const std::string& value) {
    // Other texts leave the flag alone; enabling again takes the stage event.
    if (value == PropertyValue::TRUE)
        enabled_ = false;
}

void Radio::applySelected(const std::string& value) {
    selected_ = value == PropertyValue::TRUE;
    showLook(selected_ ? SELECTED_LOOK : UNSELECTED_LOOK);
}

void Radio::applyGroup(const std::string& value) {
    group_ = value;
}

void Radio::childrenCreated(events::OVEvent&) {
    attachEvent(RadioEventType::CLICK, this, &Radio::otherSelected, EventTarget::STAGE);
    attachEvent(RadioEventType::ENABLE, this, &Radio::enableRequested, EventTarget::STAGE);
    attachEvent(RadioEventType::DISABLE, this, &Radio::disableRequested, EventTarget::STAGE);
    attachEvent(PointerEvent::CLICK, this, &Radio::clicked);
    // Shows a starting look even when the selected attribute was never supplied.
    showLook(selected_ ? SELECTED_LOOK : UNSELECTED_LOOK);
}

void Radio::showLook(int look) {
    if (looks_.show(look)) {
        setWidth(width());
        setHeight(height());
    }
}

void Radio::clicked(PointerEvent&) {
    // Returning for a selected radio also keeps it from announcing the same selection twice.
    if (!enabled_ || selected_)
        return;
    showLook(SELECTED_LOOK);
    // Set before the event goes out, so listeners that query this radio already find it selected.
    selected_ = true;
    sendEvent(RadioEventType::CLICK, true, name(), group_);
}

void Radio::otherSelected(events::OVEvent& event) {
    // The radio's own event bubbles to the stage, where it listens too; without the origin test it
    // would undo the selection it has just made.
    if (event.origin() == this || event.dataB.toText() != group_)
        return;
    // enabled_ is not consulted: a disabled radio must give way as well, or two in the group would
    // stay selected.
    showLook(UNSELECTED_LOOK);
    selected_ = false;
}

void Radio::enableRequested(events::OVEvent& event) {
    // Compares the group and ignores the name, so one event reaches all the radios of the group.
    if (event.dataB.toText() == group_)
        enabled_ = true;
}

void Radio::disableRequested(events::OVEvent& event) {
    if (event.dataB.toText() == group_)
        enabled_ = false;
}

void Radio::dropLooks(events::OVEvent&) {
    looks_.drop();
}

}  // namespace orvex::ui::elements::radio
