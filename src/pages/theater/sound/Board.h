#pragma once

#include "common/fadingElement/FadingElement.h"
#include "orvex/events/OVEvent.h"

namespace pages::theater::sound {

// The volume board at the right edge of the theater (template "theater.sound.Board"). On its
// parent, the page: "plyt1" fades it out when it is shown or fading in, otherwise in;
// "plyt2" fades it out.
class Board : public common::fadingElement::FadingElement {
public:
    Board();

private:
    void toggle(orvex::events::OVEvent& event);
    void hide(orvex::events::OVEvent& event);
};

}  // namespace pages::theater::sound
