#pragma once

#include <string>
#include <string_view>

#include "platform/display/Event.h"

namespace platform::display {

// Committed text (typing, an IME commit, a paste through the platform), to the focus object.
class TextInputEvent : public Event {
public:
    static constexpr std::string_view TEXT_INPUT = "textInput";

    explicit TextInputEvent(std::string utf8) : Event(std::string(TEXT_INPUT), true), text(std::move(utf8)) {}

    std::string text;  // UTF-8
};

}  // namespace platform::display
