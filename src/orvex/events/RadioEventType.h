#pragma once

#include <string_view>

namespace orvex::events {

// CLICK: dataA the radio's name, dataB its group. ENABLE/DISABLE: every radio of the group in dataB.
class RadioEventType {
public:
    static constexpr std::string_view CLICK = "rdo1";
    static constexpr std::string_view ENABLE = "rdo2";
    static constexpr std::string_view DISABLE = "rdo3";
};

}  // namespace orvex::events
