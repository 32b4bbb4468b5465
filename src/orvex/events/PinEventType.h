#pragma once

#include <string_view>

namespace orvex::events {

// Toggles; dataA: the pin's name.
class PinEventType {
public:
    static constexpr std::string_view SELECT = "pin1";
    static constexpr std::string_view UNSELECT = "pin2";
    static constexpr std::string_view ENABLE = "pin3";
    static constexpr std::string_view DISABLE = "pin4";
};

}  // namespace orvex::events
