/*
 * Keeps a list of values and the selected one, shows the selected text in a label and opens the
 * grid through TableCreator on a click. The choice comes back as a stage event that carries a drop
 * table's name, and a handler acts only when that name is its own. Content has to be applied
 * before a selection, because selecting looks the index up in values_ and new content clears the
 * selection.
 */
#include "common/dropTable/DropTable.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/dropTable/DropTableEventType.h"
#include "orvex/core/Value.h"
#include "orvex/events/EventTarget.h"
#include "orvex/events/MouseEventType.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "orvex/ui/elements/property/PropertyName.h"

namespace common::dropTable {

using orvex::events::EventTarget;
using orvex::events::MouseEventType;
using orvex::events::OVEvent;
using orvex::ui::elements::property::PropertyName;

DropTable::DropTable() {
    signProperty(PropertyName::SPAN, this, &DropTable::applySpan);
    signProperty(PropertyName::CONTENT, this, &DropTable::applyContent);
    signProperty(PropertyName::SELECTED, this, &DropTable::applySelected);
    // The box's pointer events bubble up from its background picture.
    attachEvent(MouseEventType::MOUSE_OVER, this, &DropTable::pointerOver);
    attachEvent(MouseEventType::MOUSE_OUT, this, &DropTable::pointerOut);
    attachEvent(MouseEventType::MOUSE_CLICK, this, &DropTable::clicked);
    attachEvent(DropTableEventType::CLICK_OPTION, this, &DropTable::optionChosen, EventTarget::STAGE);
    attachEvent(DropTableEventType::CLICK_OUTSIDE, this, &DropTable::clickedOutside, EventTarget::STAGE);
    onAfterCreateChildren(this, &DropTable::childrenReady);
}

ValueList DropTable::parseContent(std::string_view content) {
    ValueList values;
    std::size_t start = 0;
    // The <= allows one more round when the text ends in ";": start then equals the size, the
    // entry is empty and skipped, and end + 1 stops the loop.
    while (start <= content.size()) {
        std::size_t end = content.find(';', start);
        if (end == std::string_view::npos)
            end = content.size();
        std::string_view entry = content.substr(start, end - start);
        if (!entry.empty()) {
            // "Maths:3:x" gives text "Maths" and index "3". Without a colon, "Maths" becomes the
            // text as a whole and the index stays empty.
            std::size_t first = entry.find(':');
            std::string text(entry.substr(0, first));
            std::string index;
            if (first != std::string_view::npos) {
                std::string_view rest = entry.substr(first + 1);
                index = std::string(rest.substr(0, rest.find(':')));
            }
            values.push_back(std::make_shared<Value>(std::move(text), std::move(index)));
        }
        start = end + 1;
    }
    return values;
}

void DropTable::addValue(const std::string& text, const std::string& index) {
    values_.push_back(std::make_shared<Value>(text, index));
}

void DropTable::sortValues(const Compare& compare) {
    std::stable_sort(values_.begin(), values_.end(),
                     [&compare](const std::shared_ptr<Value>& a, const std::shared_ptr<Value>& b) {
                         // The sort needs a less-than test, so only a negative result may count as
                         // "before"; passing the int on as a bool would make positive results
                         // count too.
                         return compare(*a, *b) < 0;
                     });
}

std::shared_ptr<Value> DropTable::findValueByIndex(const std::string& index) const {
    for (const auto& value : values_)
        if (value->index == index)
            return value;
    return nullptr;
}

void DropTable::selectValue(const std::string& index) {
    auto chosen = findValueByIndex(index);
    if (!chosen)
        return;
    // Clearing every flag first leaves a single value selected. The flags matter beyond this
    // class: they are copied into the grid, where they decide which option is highlighted.
    for (const auto& value : values_) value->selected = false;
    chosen->selected = true;
    selected_ = chosen;
    showSelectedText();
}

void DropTable::showSelectedText() {
    // While the attributes load there is no label yet and this does nothing; childrenReady calls
    // it again once the children exist.
    auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(findChild(TEXT));
    if (label && selected_)
        label->setText(selected_->text);
}

void DropTable::showBackground(int state) {
    if (auto* background = dynamic_cast<orvex::ui::elements::picture::Picture*>(findChild(BACKGROUND)))
        background->showState(state);
}

void DropTable::applySpan(const std::string& value) {
    double span = orvex::Value::parseNumber(value);
    // A span that is not a finite number of at least 1 is ignored and the previous one stays.
    // Fractions are cut off, so 2.7 gives 2 columns.
    if (std::isfinite(span) && span >= 1)
        span_ = int(span);
}

void DropTable::applyContent(const std::string& value) {
    values_ = parseContent(value);
    // The old selection belongs to the list just replaced. Only the pointer is cleared: the label
    // keeps its text until the next successful selection.
    selected_.reset();
}

void DropTable::applySelected(const std::string& value) {
    selectValue(value);
}

void DropTable::childrenReady(OVEvent&) {
    // The selection was made while the attributes loaded, before the label existed.
    showSelectedText();
}

void DropTable::pointerOver(OVEvent&) {
    showBackground(STATE_HIGHLIGHTED);
}

void DropTable::pointerOut(OVEvent&) {
    showBackground(STATE_NORMAL);
}

void DropTable::clicked(OVEvent&) {
    showBackground(STATE_HIGHLIGHTED);
    createTable(span_, values_);
}

void DropTable::optionChosen(OVEvent& event) {
    // Other drop tables send the same event through the stage; without this test their choices
    // would change this box and close its grid.
    if (event.dataA.toText() != name())
        return;
    // The payload is a Value made by the option, not a member of values_, so only its index is
    // used to find the real one. If the list no longer has that index the selection stays, but the
    // grid still closes.
    if (auto chosen = event.dataB.object<Value>())
        selectValue(chosen->index);
    destroyTable();
    showBackground(STATE_NORMAL);
}

void DropTable::clickedOutside(OVEvent& event) {
    if (event.dataA.toText() != name())
        return;
    destroyTable();
    showBackground(STATE_NORMAL);
}

}  // namespace common::dropTable
