#pragma once

#include <string_view>

namespace orvex::ui::elements::property {

// The two texts boolean attributes compare with.
class PropertyValue {
public:
    static constexpr std::string_view TRUE = "true";
    static constexpr std::string_view FALSE = "false";
};

}  // namespace orvex::ui::elements::property
