#pragma once
// Shows how many courses the catalogue lists (template "common.courseTable.Counter":
// a background and the label "number", "0" at first): on "cosr1" heard on the
// stage, the label shows its first payload value.

#include "orvex/ui/elements/element/Element.h"

namespace common::courseTable {

class Counter : public orvex::ui::elements::element::Element {
public:
    static constexpr const char* NUMBER = "number";

    Counter();

private:
    void updated(orvex::events::OVEvent& event);
};

}  // namespace common::courseTable
