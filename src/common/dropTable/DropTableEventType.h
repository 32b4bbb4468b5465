#pragma once

#include <string_view>

namespace common::dropTable {

// Both bubble to the stage, where the drop tables (and the pages that react to a
// choice) listen.
//   CLICK_OPTION ... an option was clicked; dataA: the owning drop table's name,
//                    dataB: a Value (object) with the option's text and index
//   CLICK_OUTSIDE .. a press landed outside the open grid; dataA: the drop table's name
class DropTableEventType {
public:
    static constexpr std::string_view CLICK_OPTION = "dptb1";
    static constexpr std::string_view CLICK_OUTSIDE = "dptb2";
};

}  // namespace common::dropTable
