#pragma once
// The guest home page (template parlour.Page), the first page of every run: a 200-wide
// side bar beside the course catalogue. Its login and notebook buttons both ask for a
// login first: the quick-login page when someone has logged in on this device before,
// else the login page (both from the left); the login then leads to the signed-in home
// page.

#include "orvex/ui/elements/layout/Layout.h"

namespace pages::parlour {

class Page : public orvex::ui::elements::layout::Layout {
public:
    static constexpr const char* TEMPLATE = "parlour.Page";

    Page();

private:
    void askForLogin(orvex::events::OVEvent& event);
};

}  // namespace pages::parlour
