#pragma once

#include <string_view>

namespace orvex::events {

// A touch-enabled element's pointer events, bubbling, no payload; and the
// pop-click effect's report to its element (not bubbling).
class MouseEventType {
public:
    static constexpr std::string_view MOUSE_OVER = "ms1";
    static constexpr std::string_view MOUSE_OUT = "ms2";
    static constexpr std::string_view MOUSE_DOWN = "ms3";
    static constexpr std::string_view MOUSE_UP = "ms4";
    static constexpr std::string_view MOUSE_CLICK = "ms5";
    static constexpr std::string_view MOUSE_CLICK_OUTSIDE = "ms6";
};

}  // namespace orvex::events
