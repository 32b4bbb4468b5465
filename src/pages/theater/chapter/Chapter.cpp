/*
 * Couples the sliding panel to its grip and to the page around it. Requests from the grip, the
 * rows and the background end in open or close, which act only if the slider accepts the motion.
 * Listeners on the parent handle fading and removal along with the page.
 */
#include "pages/theater/chapter/Chapter.h"

#include "events/ChallengeEventType.h"
#include "events/PageEventType.h"
#include "events/PlayEventType.h"
#include "events/VideoEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/events/PinEventType.h"
#include "orvex/ui/elements/pin/Pin.h"

namespace pages::theater::chapter {

using orvex::events::EventTarget;
using orvex::events::OVEvent;

Chapter::Chapter() {
    attachEvent(orvex::events::PinEventType::SELECT, this, &Chapter::gripSelected, GRIP);
    attachEvent(orvex::events::PinEventType::UNSELECT, this, &Chapter::gripUnselected, GRIP);
    attachEvent(events::ChallengeEventType::OPEN, this, &Chapter::closeRequested);
    attachEvent(events::VideoEventType::PLAY_TOPIC, this, &Chapter::closeRequested);
    attachEvent(events::PlayEventType::RETRACT_CHAPTER_TABLE, this, &Chapter::closeRequested);
    attachEvent(events::PlayEventType::TOGGLE_CONTROL_VISIBLE, this, &Chapter::toggleRequested, EventTarget::PARENT);
    attachEvent(events::PlayEventType::INVISIBLE_CONTROL, this, &Chapter::fadeOutRequested, EventTarget::PARENT);
    attachEvent(events::PageEventType::TURN_PAGE_OUT, this, &Chapter::pageTurningOut, EventTarget::PARENT);
}

void Chapter::open() {
    // Refused while moving or already open. Grip and controls then stay untouched, which matters
    // because the event below is a toggle: one sent without a motion would leave the controls in
    // the wrong state.
    if (!slideIn())
        return;
    setGrip(true);
    sendEvent(events::PlayEventType::TOGGLE_CONTROL_VISIBLE, true);
}

void Chapter::close() {
    if (!slideOut())
        return;
    setGrip(false);
    sendEvent(events::PlayEventType::TOGGLE_CONTROL_VISIBLE, true);
}

void Chapter::setGrip(bool selected) {
    auto* grip = dynamic_cast<orvex::ui::elements::pin::Pin*>(findChild(GRIP));
    if (!grip)
        return;
    if (selected)
        grip->select();
    else
        grip->unSelect();
}

void Chapter::gripSelected(OVEvent&) {
    open();
    // A click that started no motion leaves the grip showing the panel as it is.
    setGrip(status() == OPEN ? direction() != -1 : direction() == 1);
}

void Chapter::gripUnselected(OVEvent&) {
    close();
    // The status changes only when a motion ends, so the direction is needed too. Right after
    // close() starts, status is still OPEN but direction is -1, which gives false and an
    // unselected grip. If the panel is closed and idle, direction is 0 and the result is false as
    // well.
    setGrip(status() == OPEN ? direction() != -1 : direction() == 1);
}

void Chapter::closeRequested(OVEvent&) {
    close();
}

void Chapter::toggleRequested(OVEvent& event) {
    // The panel's own toggle bubbles up to the parent it listens on; without this test, opening
    // the panel would also fade it.
    if (event.origin() == this)
        return;
    if (visiblity() == 1)
        fadeOut();
    else
        fadeIn();
}

void Chapter::fadeOutRequested(OVEvent&) {
    fadeOut();
}

void Chapter::pageTurningOut(OVEvent& event) {
    // The page's own turn, not one of a page inside it.
    if (event.origin() != parent())
        return;
    removeFromStage();
}

}  // namespace pages::theater::chapter
