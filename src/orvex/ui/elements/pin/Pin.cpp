/*
 * Keeps two looks on a shelf and switches between them as selected_ changes. The constructor ties
 * attributes and life-cycle events to handlers; content fills the shelf, and the look is shown
 * when the selected attribute is applied and again once the children exist, which is also when the
 * listeners are attached. Clicks go through select and unSelect, which enforce enabled_, while the
 * stage events change that flag alone.
 */
#include "orvex/ui/elements/pin/Pin.h"

#include "orvex/events/EventTarget.h"
#include "orvex/events/PinEventType.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/property/PropertyName.h"
#include "orvex/ui/elements/property/PropertyValue.h"

namespace orvex::ui::elements::pin {

using events::EventTarget;
using events::PinEventType;
using platform::display::PointerEvent;
using property::PropertyName;
using property::PropertyValue;

Pin::Pin() {
    signProperty(PropertyName::CONTENT, this, &Pin::applyContent);
    signProperty(PropertyName::DISABLED, this, &Pin::applyDisabled);
    signProperty(PropertyName::SELECTED, this, &Pin::applySelected);
    onAfterCreateChildren(this, &Pin::childrenCreated);
    onDestroy(this, &Pin::dropLooks);
}

void Pin::applyContent(const std::string& value) {
    // Looks are addressed by position, so old ones must go first; otherwise a second content would
    // land at 2 and 3 while showLook still asks for 0 and 1.
    looks_.clear();
    const std::size_t split = value.find(';');
    const std::string unselectedName = value.substr(0, split);
    // "a;b" splits into "a" and "b"; a plain "a" leaves the second name empty, and a second entry
    // is still added to hold position 1.
    const std::string selectedName = split == std::string::npos ? std::string() : value.substr(split + 1);
    looks_.add(factory::Factory::createObjectAs<platform::display::DisplayObject>(unselectedName));
    looks_.add(factory::Factory::createObjectAs<platform::display::DisplayObject>(selectedName));
}

void Pin::applyDisabled(const std::string& value) {
    // One-way: any text other than "true" leaves enabled_ as it was, so "false" does not enable a
    // disabled pin.
    if (value == PropertyValue::TRUE)
        enabled_ = false;
}

void Pin::applySelected(const std::string& value) {
    selected_ = value == PropertyValue::TRUE;
    showLook(selected_ ? SELECTED_LOOK : UNSELECTED_LOOK);
}

void Pin::childrenCreated(events::OVEvent&) {
    attachEvent(PointerEvent::CLICK, this, &Pin::clicked);
    attachEvent(PinEventType::ENABLE, this, &Pin::enableRequested, EventTarget::STAGE);
    attachEvent(PinEventType::DISABLE, this, &Pin::disableRequested, EventTarget::STAGE);
    // Covers a pin without a selected attribute, whose applySelected never ran with a value.
    showLook(selected_ ? SELECTED_LOOK : UNSELECTED_LOOK);
}

void Pin::showLook(int look) {
    if (looks_.show(look)) {
        setWidth(width());
        setHeight(height());
    }
}

void Pin::select() {
    if (!enabled_ || selected_)
        return;
    selected_ = true;
    showLook(SELECTED_LOOK);
}

void Pin::unSelect() {
    if (!enabled_ || !selected_)
        return;
    selected_ = false;
    showLook(UNSELECTED_LOOK);
}

void Pin::clicked(PointerEvent&) {
    // The branch is taken on the state before the change, and the change comes before the event,
    // so listeners already read the new state from an enabled pin.
    if (selected_) {
        unSelect();
        sendEvent(PinEventType::UNSELECT, true, name());
    } else {
        select();
        sendEvent(PinEventType::SELECT, true, name());
    }
}

void Pin::enableRequested(events::OVEvent& event) {
    // Matching is by name, so pins that share a name are switched together.
    if (event.dataA.toText() == name())
        enabled_ = true;
}

void Pin::disableRequested(events::OVEvent& event) {
    if (event.dataA.toText() == name())
        enabled_ = false;
}

void Pin::dropLooks(events::OVEvent&) {
    looks_.drop();
}

}  // namespace orvex::ui::elements::pin
