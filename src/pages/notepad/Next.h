#pragma once
// The button to the next question of the revising page (template notepad.Next: the
// button "next_question" at the right, half-way down). Created transparent, it fades
// in; a click disables it ("btn5" next_question), asks for the next question ("exsin6",
// bubbling) and fades it out; faded out, it removes itself.

#include <string_view>

#include "common/fadingElement/FadingElement.h"

namespace pages::notepad {

class Next : public common::fadingElement::FadingElement {
public:
    static constexpr std::string_view BUTTON = "next_question";

    Next();

private:
    void childrenReady(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void fadedOut(orvex::events::OVEvent& event);
};

}  // namespace pages::notepad
