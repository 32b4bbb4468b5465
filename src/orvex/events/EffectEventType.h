#pragma once

#include <string_view>

namespace orvex::events {

// Requests heard by a scrolled element.
class EffectEventType {
public:
    static constexpr std::string_view ROLL_TO_STARTING_POINT = "eefc1";  // content back to 0, 0
    static constexpr std::string_view ROLL_TO_X = "eefc2";               // dataA: position, dataB: speed
    static constexpr std::string_view ROLL_TO_Y = "eefc3";               // dataA: position, dataB: speed
};

}  // namespace orvex::events
