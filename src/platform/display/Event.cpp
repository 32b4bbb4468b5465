/*
 * Casts an event's dispatcher pointers here because dynamic_cast needs the full DisplayObject
 * type, which the event header only forward-declares.
 */
#include "platform/display/Event.h"

#include "platform/display/DisplayObject.h"

namespace platform::display {

DisplayObject* Event::targetObject() const {
    return dynamic_cast<DisplayObject*>(target_);
}
DisplayObject* Event::currentTargetObject() const {
    return dynamic_cast<DisplayObject*>(currentTarget_);
}

}  // namespace platform::display
