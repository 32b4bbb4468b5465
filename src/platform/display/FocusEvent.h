#pragma once

#include <string_view>

#include "platform/display/Event.h"

namespace platform::display {

// Keyboard focus moved. Both bubble; FOCUS_OUT comes first.
class FocusEvent : public Event {
public:
    static constexpr std::string_view FOCUS_IN = "focusIn";
    static constexpr std::string_view FOCUS_OUT = "focusOut";

    FocusEvent(std::string type, DisplayObject* related)
        : Event(std::move(type), true), relatedObject(related) {}

    DisplayObject* relatedObject = nullptr;  // focus-in: the previous focus; focus-out: the next one
};

}  // namespace platform::display
