/*
 * Ends the challenge on a click and then clears itself away in two stages: the click starts the
 * fade, and the end of the fade removes the button.
 */
#include "pages/theater/challenge/Close.h"

#include <string>

#include "events/ChallengeEventType.h"
#include "events/VideoEventType.h"
#include "events/FadingEventType.h"
#include "orvex/events/ButtonEventType.h"

namespace pages::theater::challenge {

Close::Close() {
    onAfterCreateChildren(this, &Close::childrenCreated);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Close::clicked, std::string(BUTTON));
    attachEvent(events::FadingEventType::FADE_OUT_COMPLETED, this, &Close::fadedOut);
}

void Close::childrenCreated(orvex::events::OVEvent&) {
    setAlpha(0);
    fadeIn();
}

void Close::clicked(orvex::events::OVEvent&) {
    // Disabled first, so a second click during the fade cannot send the close and video events
    // again.
    sendEvent(orvex::events::ButtonEventType::DISABLE, true, std::string(BUTTON));
    sendEvent(events::ChallengeEventType::CLOSE, true);
    sendEvent(events::VideoEventType::JUMP_TO_FIRST_VIDEO, true);
    fadeOut();
}

void Close::fadedOut(orvex::events::OVEvent& event) {
    // The origin test ignores fades that end in other elements.
    if (event.origin() == this)
        removeFromStage();
}

}  // namespace pages::theater::challenge
