/*
 * Takes the busy icon off the stage as soon as the buffer-full event is heard there, whichever
 * element sent it.
 */
#include "pages/theater/movie/Loading.h"

#include "events/VideoEventType.h"
#include "orvex/events/EventTarget.h"

namespace pages::theater::movie {

Loading::Loading() {
    attachEvent(events::VideoEventType::VIDEO_BUFFER_FULLED, this, &Loading::bufferFull,
                orvex::events::EventTarget::STAGE);
}

void Loading::bufferFull(orvex::events::OVEvent&) {
    removeFromStage();
}

}  // namespace pages::theater::movie
