#pragma once

#include <string_view>

namespace orvex::events {

// Sent by a completed Row or Column on its parent layout, not bubbling.
class LayoutEventType {
public:
    static constexpr std::string_view ATTEMPT_UPDATE_ROW_WIDTH = "lyo1";
    static constexpr std::string_view ATTEMPT_UPDATE_COLUMN_HEIGHT = "lyo2";
};

}  // namespace orvex::events
