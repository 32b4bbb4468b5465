#pragma once
// The course grid: one clip per course record, two cards to a row.
//
//   Cards are 650 x 365 (the card template is 652 x 367: a one-pixel frame round the
//   cover), 35 apart: columns at x 30 and 715, rows at y 0, 400, 800, ...
//   createCards ... a clip per record (template "common.courseTable.Card", the record as
//                   its data), laid out, then clipped at once so the cards in view exist
//   deleteCards ... every card goes and the table rolls back to its start

#include <string_view>
#include <vector>

#include "common/clippingTable/ClippingTable.h"
#include "common/courseTable/CourseFields.h"

namespace common::courseTable {

class CardCreator : public clippingTable::ClippingTable {
public:
    static constexpr std::string_view CARD_TEMPLATE = "common.courseTable.Card";
    static constexpr int CARD_WIDTH = 650;
    static constexpr int CARD_HEIGHT = 365;
    static constexpr int SPACING = 35;
    static constexpr int COLUMNS = 2;
    static constexpr int LEFT = 30;
    static constexpr int TOP = 0;

protected:
    CardCreator() = default;

    void createCards(const std::vector<CourseFields::Record>& records);
    void deleteCards();
};

}  // namespace common::courseTable
