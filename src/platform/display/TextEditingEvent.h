#pragma once

#include <string>
#include <string_view>

#include "platform/display/Event.h"

namespace platform::display {

// IME composition in progress (not yet committed), to the focus object. An empty
// text ends the composition.
class TextEditingEvent : public Event {
public:
    static constexpr std::string_view TEXT_EDITING = "textEditing";

    TextEditingEvent(std::string utf8, int cursorStart, int selectionLength)
        : Event(std::string(TEXT_EDITING), true),
          text(std::move(utf8)),
          start(cursorStart),
          length(selectionLength) {}

    std::string text;  // UTF-8 composition
    int start = 0;     // cursor, in code points from the composition start
    int length = 0;    // selected code points
};

}  // namespace platform::display
