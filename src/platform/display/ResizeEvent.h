#pragma once

#include <string_view>

#include "platform/display/Event.h"

namespace platform::display {

// The stage changed size (dispatched on the stage, not bubbling).
class ResizeEvent : public Event {
public:
    static constexpr std::string_view RESIZE = "resize";

    ResizeEvent(int w, int h, double scale)
        : Event(std::string(RESIZE)), width(w), height(h), contentScale(scale) {}

    int width = 0;  // stage pixels
    int height = 0;
    double contentScale = 1;  // drawable pixels per window point
};

}  // namespace platform::display
