#pragma once

#include <string_view>

namespace orvex::events {

// Bubbling; dataA: the button's name (or, for ENABLE/DISABLE, the buttons' name).
class ButtonEventType {
public:
    static constexpr std::string_view MOUSE_DOWN = "btn1";
    static constexpr std::string_view MOUSE_UP = "btn2";
    static constexpr std::string_view CLICK = "btn3";
    static constexpr std::string_view ENABLE = "btn4";
    static constexpr std::string_view DISABLE = "btn5";
};

}  // namespace orvex::events
