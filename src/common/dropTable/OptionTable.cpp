/*
 * Arranges the options its base class appended and reports presses outside the grid. The layout
 * has to wait until the children exist, because each option first sizes itself to its label; the
 * largest width and height then become the size of every cell, and the background is sized to
 * frame them all.
 */
#include "common/dropTable/OptionTable.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/dropTable/DropTableEventType.h"
#include "common/dropTable/Option.h"
#include "orvex/core/Value.h"
#include "orvex/events/MouseEventType.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "orvex/ui/elements/property/PropertyName.h"

namespace common::dropTable {

using orvex::events::MouseEventType;
using orvex::events::OVEvent;
using orvex::ui::elements::property::PropertyName;

OptionTable::OptionTable() {
    signProperty(PropertyName::SPAN, this, &OptionTable::applySpan);
    signProperty(PropertyName::PATH, [this](const std::string& value) { path_ = value; });
    attachEvent(MouseEventType::MOUSE_CLICK_OUTSIDE, this, &OptionTable::pressedOutside);
    onAfterCreateChildren(this, &OptionTable::layOut);
}

void OptionTable::applySpan(const std::string& value) {
    double span = orvex::Value::parseNumber(value);
    // Keeps span_ at 1 or more, since layOut divides by it.
    if (std::isfinite(span) && span >= 1)
        span_ = int(span);
}

void OptionTable::layOut(OVEvent&) {
    std::vector<Option*> options;
    for (const auto& child : children())
        if (auto* option = dynamic_cast<Option*>(child.get()))
            options.push_back(option);
    cellWidth_ = 0;
    cellHeight_ = 0;
    for (auto* option : options) {
        cellWidth_ = std::max(cellWidth_, option->width());
        cellHeight_ = std::max(cellHeight_, option->height());
    }
    // With span 3 and cells of 130 by 80, option 4 falls in column 1 and row 1 and stands at (131,
    // 81).
    for (std::size_t k = 0; k < options.size(); ++k) {
        options[k]->setX(BORDER + double(k % span_) * cellWidth_);
        options[k]->setY(BORDER + double(k / span_) * cellHeight_);
        options[k]->setWidth(cellWidth_);
        options[k]->setHeight(cellHeight_);
    }
    if (auto* background = dynamic_cast<orvex::ui::elements::picture::Picture*>(findChild(BACKGROUND))) {
        const auto count = options.size();
        // Two options with span 3 fill only two columns, and the frame shrinks to fit.
        const auto columns = std::min<std::size_t>(count, std::size_t(span_));
        // Rounds up in whole numbers: 7 options with span 3 give (7 + 2) / 3 = 3 rows, and no
        // options give 0.
        const auto rows = (count + std::size_t(span_) - 1) / std::size_t(span_);
        background->setWidth(double(columns) * cellWidth_ + 2 * BORDER);
        background->setHeight(double(rows) * cellHeight_ + 2 * BORDER);
    }
}

void OptionTable::pressedOutside(OVEvent&) {
    // The grid only reports the press; the drop table named by path_ removes it.
    sendEvent(DropTableEventType::CLICK_OUTSIDE, true, path_);
}

}  // namespace common::dropTable
