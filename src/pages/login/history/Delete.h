#pragma once
// The delete button of the quick-login page (template login.history.Delete): a card
// whose drag ends ("lgn2") while its bounds, in stage coordinates, hold the whole of
// this button's bounds is taken out of the history and off the screen, and "lgn3"
// follows. A card that covers the button only partly goes back to its slot; a click on
// the button itself does nothing.

#include "orvex/ui/elements/button/Button.h"
#include "platform/display/Geometry.h"

namespace pages::login::history {

class Delete : public orvex::ui::elements::button::Button {
public:
    Delete();

    // Whether `outer` holds the whole of `inner` (edges included).
    static bool covers(const platform::display::Rect& outer, const platform::display::Rect& inner);

private:
    void dropped(orvex::events::OVEvent& event);
};

}  // namespace pages::login::history
