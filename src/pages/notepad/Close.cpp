/*
 * Fades a closing button in, and on a click passes the request on and fades it out until it leaves
 * the stage.
 */
#include "pages/notepad/Close.h"

#include "events/FadingEventType.h"
#include "events/NotepadEventType.h"
#include "orvex/events/ButtonEventType.h"

namespace pages::notepad {

using orvex::events::ButtonEventType;
using orvex::events::OVEvent;

Close::Close() {
    onAfterCreateChildren(this, &Close::childrenReady);
    attachEvent(ButtonEventType::CLICK, this, &Close::clicked, BUTTON);
    attachEvent(events::FadingEventType::FADE_OUT_COMPLETED, this, &Close::fadedOut);
}

void Close::childrenReady(OVEvent&) {
    setAlpha(0);
    fadeIn();
}

void Close::clicked(OVEvent&) {
    // Disabling comes first so that the button takes no second click while it fades.
    sendEvent(ButtonEventType::DISABLE, true, BUTTON);
    sendEvent(events::NotepadEventType::CLOSE, true);
    fadeOut();
}

void Close::fadedOut(OVEvent& event) {
    // Only this element's own fade may remove it.
    if (event.origin() == this)
        removeFromStage();
}

}  // namespace pages::notepad
