#pragma once

#include <string>

#include "orvex/events/EventCallback.h"
#include "orvex/events/TempCase.h"

namespace orvex::events {

// attachEvent(eventType, callback, name) asked before the element's children exist.
class EventCase : public TempCase<EventCallback> {
public:
    EventCase(std::string name, std::string eventType, EventCallback callback)
        : TempCase(std::move(name), std::move(callback)), eventType(std::move(eventType)) {}

    std::string eventType;
};

}  // namespace orvex::events
