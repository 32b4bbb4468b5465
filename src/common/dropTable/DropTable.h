#pragma once
// The drop-down chooser: a box that shows the text of its selected value; a click
// opens the grid of its values just below it (TableCreator), a click on an option
// selects it and closes the grid, a press anywhere outside the grid closes it.
//
//   Template "common.dropTable.DropTable": a picture "background" filling the box
//   (state 1 normal, 2 highlighted; it takes the pointer) and a centred label "text".
//
//   Attributes:
//     name ....... identifies the drop table in "dptb1" / "dptb2"
//     span ....... columns of its grid
//     content .... the first values, "text:index;text:index" (index: the text between
//                  the first and a second ":")
//     selected ... the index of the value selected at start
//
//   Heard on the stage: "dptb1" whose dataA is this name selects the payload's index
//   and closes the grid; "dptb2" of this name closes it. Either way the box returns
//   to state 1. A press on the box while its grid is open is swallowed by the grid
//   (it closes the grid); its release does not open the grid again.
//
// Subclasses fill the values from server data (addValue, findValueByIndex, sortValues).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/dropTable/TableCreator.h"
#include "common/dropTable/Value.h"

namespace common::dropTable {

class DropTable : public TableCreator {
public:
    static constexpr std::string_view BACKGROUND = "background";
    static constexpr std::string_view TEXT = "text";
    static constexpr int STATE_NORMAL = 1;
    static constexpr int STATE_HIGHLIGHTED = 2;

    // Negative, zero or positive, like a three-way comparison of a and b.
    using Compare = std::function<int(const Value& a, const Value& b)>;

    DropTable();

    void addValue(const std::string& text, const std::string& index);
    // Stable: values that compare equal keep their order.
    void sortValues(const Compare& compare);
    // The value of that index alone becomes selected and the label shows its text; an
    // index that no value has changes nothing.
    void selectValue(const std::string& index);
    // The first value with that index, or null.
    std::shared_ptr<Value> findValueByIndex(const std::string& index) const;

    const ValueList& values() const { return values_; }
    const std::shared_ptr<Value>& selectedValue() const { return selected_; }
    // The selected value's index, "" while none is selected.
    std::string selectedIndex() const { return selected_ ? selected_->index : std::string(); }
    int span() const { return span_; }

    // Splits a content text into (text, index) pairs; empty entries are skipped.
    static ValueList parseContent(std::string_view content);

protected:
    // Shows state 1 or 2 of the background.
    void showBackground(int state);

private:
    void applySpan(const std::string& value);
    void applyContent(const std::string& value);
    void applySelected(const std::string& value);
    void childrenReady(orvex::events::OVEvent& event);
    void pointerOver(orvex::events::OVEvent& event);
    void pointerOut(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void optionChosen(orvex::events::OVEvent& event);
    void clickedOutside(orvex::events::OVEvent& event);
    void showSelectedText();

    int span_ = 1;
    ValueList values_;
    std::shared_ptr<Value> selected_;
};

}  // namespace common::dropTable
