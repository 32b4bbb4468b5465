#pragma once
// The signed-in home page (template library.Page): the side bar with the user's head,
// the course bag, the notebook button and the logout button, beside the course
// catalogue. The notebook opens forward ("pag2" notepad.Page, 1).

#include "orvex/ui/elements/layout/Layout.h"

namespace pages::library {

class Page : public orvex::ui::elements::layout::Layout {
public:
    static constexpr const char* TEMPLATE = "library.Page";
    static constexpr const char* NOTEPAD_TEMPLATE = "notepad.Page";

    Page();

private:
    void openNotepad(orvex::events::OVEvent& event);
};

}  // namespace pages::library
