/*
 * Fades the volume board on two events of its parent: the toggle picks its direction from the
 * current visibility, while the hide event fades out in any state.
 */
#include "pages/theater/sound/Board.h"

#include "events/PlayEventType.h"
#include "orvex/events/EventTarget.h"

namespace pages::theater::sound {

using events::PlayEventType;
using orvex::events::EventTarget;

Board::Board() {
    attachEvent(PlayEventType::TOGGLE_CONTROL_VISIBLE, this, &Board::toggle, EventTarget::PARENT);
    attachEvent(PlayEventType::INVISIBLE_CONTROL, this, &Board::hide, EventTarget::PARENT);
}

void Board::toggle(orvex::events::OVEvent&) {
    if (visiblity() == 1)
        fadeOut();
    else
        fadeIn();
}

void Board::hide(orvex::events::OVEvent&) {
    fadeOut();
}

}  // namespace pages::theater::sound
