#pragma once
// The wrong-question notebook (template notepad.Page), opened from the signed-in home
// page: the range chooser, today's schedule (Clock) and the question list (Table). It
// declares the three server methods they call. "back" returns to the page before
// ("pag3"); on a desktop the page appends, while formatted, the button that quits the
// application (top right), as the catalogue does.
//
// Nothing of the notebook is kept between visits: every visit builds the page afresh and
// asks the server again.

#include <string_view>

#include "orvex/ui/elements/element/Element.h"

namespace pages::notepad {

class Page : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view TEMPLATE = "notepad.Page";
    static constexpr std::string_view BACK = "back";

    Page();

private:
    void format(orvex::events::OVEvent& event);
    void back(orvex::events::OVEvent& event);
};

}  // namespace pages::notepad
