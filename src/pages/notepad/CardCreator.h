#pragma once
// The notebook's rows: for each day of a grouping its date heading, then that day's
// cards, stacked in one column of a clipping table.
//
//   createRows ... one clip per row: a heading (template notepad.Date, the table's width
//                  x 40, its heading text as data), then each entry of the day (template
//                  notepad.Card, the table's width x 200, the entry as data); every row at
//                  x 50, each 25 below the one before; then clipped at once
//   "ntp1" ....... a card of this table has grown to the payload's height: its clip takes
//                  that height and every later row moves down to stand 25 below the one
//                  before it; a card of another table changes nothing
//
// Heading texts cut CreateTime at "-": 2015-08-20 reads 2015年08月20日, the parts as
// written. A time of fewer than three parts is shown as it stands.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/clippingTable/ClippingTable.h"

namespace pages::notepad {

class CardCreator : public common::clippingTable::ClippingTable {
public:
    using Json = nlohmann::ordered_json;

    // The entries that entered the notebook on one day, in answer order.
    struct Day {
        std::string createTime;
        std::shared_ptr<Json> entries;  // a JSON array
    };
    using Grouping = std::vector<Day>;

    static constexpr std::string_view DATE_TEMPLATE = "notepad.Date";
    static constexpr std::string_view CARD_TEMPLATE = "notepad.Card";
    static constexpr int GAP = 25;
    static constexpr int DATE_HEIGHT = 40;
    static constexpr int CARD_HEIGHT = 200;
    static constexpr int LEFT = 50;

    static std::string headingText(const std::string& createTime);

protected:
    CardCreator();

    void createRows(const Grouping& grouping);

private:
    void cardGrew(orvex::events::OVEvent& event);
};

}  // namespace pages::notepad
