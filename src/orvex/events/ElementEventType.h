#pragma once

#include <string_view>

namespace orvex::events {

// The element lifecycle, sent by the factory, none bubbling; and the roller's
// notification to the element whose content it moved.
class ElementEventType {
public:
    static constexpr std::string_view ADDED_TO_STAGE = "elm1";   // added to its parent
    static constexpr std::string_view FORMAT_TEMPLATE = "elm2";  // dataA: the node, dataB: the data
    static constexpr std::string_view LOAD_PROPERTY = "elm4";    // dataA: the node
    static constexpr std::string_view BEFOR_CREATE_CHILDREN = "elm5";
    static constexpr std::string_view AFTER_CREATE_CHILDREN = "elm6";
    static constexpr std::string_view ROLLING = "elm8";  // dataA: the moved content
    static constexpr std::string_view DESTROY = "elm9";
};

}  // namespace orvex::events
