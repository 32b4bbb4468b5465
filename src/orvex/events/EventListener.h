#pragma once
// One handler an element attached, to itself or to any other node. Creating it
// registers the handler at once; destroy() unregisters it. The node is held
// weakly: a node that went away first has dropped its listeners already.

#include <string>
#include <string_view>

#include "orvex/events/EventCallback.h"
#include "platform/WeakRef.h"
#include "platform/display/EventDispatcher.h"

namespace orvex::events {

class EventListener {
public:
    // `owner` is the attaching element; the platform drops the registration
    // together with the owner's other listeners should the owner go first.
    EventListener(platform::display::EventDispatcher* target, std::string eventType,
                  const EventCallback& callback, const void* owner, int priority = 0);

    void destroy();

    bool isEqual(const platform::display::EventDispatcher* target, std::string_view eventType,
                 const platform::display::ListenerKey& key) const;
    bool contains(const platform::display::EventDispatcher* target, std::string_view eventType) const;

    platform::display::EventDispatcher* target() const { return target_.get(); }
    const std::string& eventType() const { return eventType_; }
    const platform::display::ListenerKey& key() const { return key_; }
    // Framework handlers never listen in the capture phase.
    bool capture() const { return false; }

private:
    platform::WeakRef<platform::display::EventDispatcher> target_;
    std::string eventType_;
    platform::display::ListenerKey key_;
    platform::display::ListenerId id_ = 0;
};

}  // namespace orvex::events
