#pragma once

#include <string_view>

namespace events {

// Sent by a fading element to itself, not bubbling.
class FadingEventType {
public:
    static constexpr std::string_view FADE_IN_COMPLETED = "fadin1";   // alpha reached 1
    static constexpr std::string_view FADE_OUT_COMPLETED = "fadin2";  // faded out and hidden
};

}  // namespace events
