#pragma once
// The framework's one event record. It is a platform event, so it runs through
// the platform's one dispatch routine: delivered to the element it is sent from,
// then, when it bubbles, to each ancestor up to the stage. A handler may stop
// its propagation (the current node's other handlers still run); it cannot be
// cancelled.

#include <string>

#include "orvex/core/Value.h"
#include "platform/display/Event.h"

namespace orvex::events {

class OVEvent : public platform::display::Event {
public:
    explicit OVEvent(std::string type, bool bubbles = false, core::Value dataA = {}, core::Value dataB = {},
                     core::Value dataC = {})
        : Event(std::move(type), bubbles),
          dataA(std::move(dataA)),
          dataB(std::move(dataB)),
          dataC(std::move(dataC)) {}

    // The element the event was sent from (set during delivery).
    platform::display::DisplayObject* origin() const { return targetObject(); }

    // Each event type defines what the slots hold.
    core::Value dataA;
    core::Value dataB;
    core::Value dataC;
};

}  // namespace orvex::events
