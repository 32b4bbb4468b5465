#pragma once
// One cell of the option grid (template "common.dropTable.Option"): a picture
// "background" (state 1 normal, 2 highlighted; it takes the pointer) and a centred
// label "text".
//
//   Attributes (set by the grid): id (the value's index), text, selected
//   ("true"/"false"), path (the owning drop table's name).
//   After its children exist it shows state 2 when selected, else 1, and sizes itself
//   to its label's width + 80 by its height + 60; the grid then makes every option
//   as big as the largest one.
//   Hover highlights an unselected option; a click sends "dptb1" (bubbling) with
//   path and a new Value (text, id).

#include <string>
#include <string_view>

#include "orvex/ui/elements/element/Element.h"

namespace common::dropTable {

class Option : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view BACKGROUND = "background";
    static constexpr std::string_view TEXT = "text";
    static constexpr double PADDING_WIDTH = 80;
    static constexpr double PADDING_HEIGHT = 60;

    Option();

    const std::string& id() const { return id_; }
    const std::string& text() const { return text_; }
    bool selected() const { return selected_; }
    const std::string& path() const { return path_; }

private:
    void childrenReady(orvex::events::OVEvent& event);
    void pointerOver(orvex::events::OVEvent& event);
    void pointerOut(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void showBackground(int state);

    std::string id_;
    std::string text_;
    bool selected_ = false;
    std::string path_;
};

}  // namespace common::dropTable
