#pragma once
// The logout button of the signed-in side bar (the button "logout"): a click drops the
// access token (later calls carry no Authorization header), unticks the course toggle
// ("cfg" userChecked), forgets the current user, points the go-to page at the signed-in
// home page again and opens the quick-login page, where the user who just left has a
// card.

#include "orvex/ui/elements/button/Button.h"

namespace pages::library {

class Logout : public orvex::ui::elements::button::Button {
public:
    Logout();

private:
    void clicked(orvex::events::OVEvent& event);
};

}  // namespace pages::library
