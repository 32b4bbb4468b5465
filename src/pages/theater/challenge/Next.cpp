/*
 * Asks for the next question on a click, then fades and removes itself once its own fade has
 * ended.
 */
#include "pages/theater/challenge/Next.h"

#include <string>

#include "events/ExercisingEventType.h"
#include "events/FadingEventType.h"
#include "orvex/events/ButtonEventType.h"

namespace pages::theater::challenge {

Next::Next() {
    onAfterCreateChildren(this, &Next::childrenCreated);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Next::clicked, std::string(BUTTON));
    attachEvent(events::FadingEventType::FADE_OUT_COMPLETED, this, &Next::fadedOut);
}

void Next::childrenCreated(orvex::events::OVEvent&) {
    setAlpha(0);
    fadeIn();
}

void Next::clicked(orvex::events::OVEvent&) {
    // Has to come before the request: a second click during the fade would advance the index
    // twice, say from 1 to 3, and skip a question.
    sendEvent(orvex::events::ButtonEventType::DISABLE, true, std::string(BUTTON));
    sendEvent(events::ExercisingEventType::NEXT_QUESTION, true);
    fadeOut();
}

void Next::fadedOut(orvex::events::OVEvent& event) {
    if (event.origin() == this)
        removeFromStage();
}

}  // namespace pages::theater::challenge
