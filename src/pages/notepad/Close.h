#pragma once
// The button that ends revising (template notepad.Close: the button "close_question" where
// Next stands), offered after the answer to the last entry. Created transparent, it fades
// in; a click disables it ("btn5" close_question), asks the page to go back ("ntp3",
// bubbling) and fades it out; faded out, it removes itself.

#include <string_view>

#include "common/fadingElement/FadingElement.h"

namespace pages::notepad {

class Close : public common::fadingElement::FadingElement {
public:
    static constexpr std::string_view BUTTON = "close_question";

    Close();

private:
    void childrenReady(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void fadedOut(orvex::events::OVEvent& event);
};

}  // namespace pages::notepad
