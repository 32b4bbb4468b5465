/*
 * Registers a handler on a node and remembers the node, the type, the key and the returned id, so
 * that the registration can be recognised or removed later.
 */
#include "orvex/events/EventListener.h"

namespace orvex::events {

EventListener::EventListener(platform::display::EventDispatcher* target, std::string eventType,
                             const EventCallback& callback, const void* owner, int priority)
    : target_(target), eventType_(std::move(eventType)), key_(callback.keyFor(owner)) {
    platform::display::ListenerOptions options;
    options.priority = priority;
    options.key = key_;
    id_ = target->addEventListener(eventType_, callback.function(), options);
}

void EventListener::destroy() {
    // A node that is gone needs no removal. Clearing the reference below makes a second destroy()
    // harmless.
    if (auto* target = target_.get())
        target->removeEventListener(id_);
    target_.reset();
    id_ = 0;
}

bool EventListener::isEqual(const platform::display::EventDispatcher* target, std::string_view eventType,
                            const platform::display::ListenerKey& key) const {
    return contains(target, eventType) && key_ == key;
}

bool EventListener::contains(const platform::display::EventDispatcher* target,
                             std::string_view eventType) const {
    // Without the null test, a null argument would match a listener whose node has gone.
    return target && target_.get() == target && eventType_ == eventType;
}

}  // namespace orvex::events
