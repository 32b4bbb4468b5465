/*
 * Fades a button in, and on a click asks for the next question and fades it out until it leaves
 * the stage.
 */
#include "pages/notepad/Next.h"

#include "events/ExercisingEventType.h"
#include "events/FadingEventType.h"
#include "orvex/events/ButtonEventType.h"

namespace pages::notepad {

using orvex::events::ButtonEventType;
using orvex::events::OVEvent;

Next::Next() {
    onAfterCreateChildren(this, &Next::childrenReady);
    attachEvent(ButtonEventType::CLICK, this, &Next::clicked, BUTTON);
    attachEvent(events::FadingEventType::FADE_OUT_COMPLETED, this, &Next::fadedOut);
}

void Next::childrenReady(OVEvent&) {
    setAlpha(0);
    fadeIn();
}

void Next::clicked(OVEvent&) {
    // The button is disabled before the request so that one showing cannot skip two questions.
    sendEvent(ButtonEventType::DISABLE, true, BUTTON);
    sendEvent(events::ExercisingEventType::NEXT_QUESTION, true);
    fadeOut();
}

void Next::fadedOut(OVEvent& event) {
    // A fade reported by another element must not remove this one.
    if (event.origin() == this)
        removeFromStage();
}

}  // namespace pages::notepad
