#pragma once

#include <string_view>

namespace orvex::ui::elements::label {

// The vertical placements of a label's text against the element's y.
class TextFormatVAlign {
public:
    static constexpr std::string_view TOP = "top";
    static constexpr std::string_view MIDDLE = "middle";
    static constexpr std::string_view BOTTOM = "bottom";
};

}  // namespace orvex::ui::elements::label
