#pragma once
// The named targets of attachEvent. Any other text names a descendant element.

#include <string_view>

namespace orvex::events {

class EventTarget {
public:
    static constexpr std::string_view ANY = "*";  // the element itself (and its descendants' bubbling events)
    static constexpr std::string_view STAGE = "s";   // the display root the element belongs to
    static constexpr std::string_view PARENT = "p";  // the element's parent
};

}  // namespace orvex::events
