/*
 * Sorts a dynamic value into name, object or invalid, trying text first; object_ stays null unless
 * the value holds an element.
 */
#include "orvex/events/EventTargetRef.h"

namespace orvex::events {

EventTargetRef::EventTargetRef(const core::Value& value) : kind_(Kind::Invalid) {
    if (const std::string* text = value.text()) {
        kind_ = Kind::Name;
        text_ = *text;
    } else if (auto* element = value.element()) {
        kind_ = Kind::Object;
        object_ = element;
    } else {
        text_ = value.describe();
    }
}

}  // namespace orvex::events
