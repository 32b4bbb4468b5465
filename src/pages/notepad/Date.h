#pragma once
// One date heading of the notebook (template notepad.Date, 1200 wide): a line on the left
// and on the right 40 % each, and the label "text" centred between them, which shows the
// heading text given as the creation data (2015年08月20日).

#include <string_view>

#include "orvex/ui/elements/element/Element.h"

namespace pages::notepad {

class Date : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view TEXT = "text";

    Date();

private:
    void format(orvex::events::OVEvent& event);
};

}  // namespace pages::notepad
