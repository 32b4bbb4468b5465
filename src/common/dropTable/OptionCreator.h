#pragma once
// The lower level of the option grid: while its template is formatted it appends
// one option tag per value (template "common.dropTable.Option", in the order of the
// values, with id, text, selected, path and x/y 0), so the options become its
// children. The values come as the grid's creation data (a ValueList).

#include <string_view>

#include "orvex/ui/elements/element/Element.h"

namespace common::dropTable {

class OptionCreator : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view OPTION_TEMPLATE = "common.dropTable.Option";

protected:
    OptionCreator();

private:
    void appendOptions(orvex::events::OVEvent& event);
};

}  // namespace common::dropTable
