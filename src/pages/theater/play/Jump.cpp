/*
 * Shows the place of the running video in its topic and passes the clicks of two buttons on as
 * jump requests. It does not pick the neighbouring video itself, and a click leaves the label
 * alone: the text changes when a video start is heard at the stage.
 */
#include "pages/theater/play/Jump.h"

#include <string>

#include "events/VideoEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/theater/data/TopicTable.h"

namespace pages::theater::play {

using events::VideoEventType;
using orvex::events::ButtonEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;

Jump::Jump() {
    attachEvent(VideoEventType::PLAY_VIDEO, this, &Jump::videoStarted, EventTarget::STAGE);
    // Both buttons send the same click event; the name given last decides which handler gets it.
    attachEvent(ButtonEventType::CLICK, this, &Jump::nextClicked, "play_next_video");
    attachEvent(ButtonEventType::CLICK, this, &Jump::prevClicked, "play_prev_video");
}

void Jump::videoStarted(OVEvent& event) {
    auto* table = data::TopicTable::instance();
    auto topic = table ? table->getCurrentTopic() : nullptr;
    auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(findChild("index"));
    // Without a current topic the previous text stays.
    if (!topic || !label)
        return;
    const auto& videos = *topic->videos;
    // The index counts from 0 and the text from 1, so index 2 among 8 videos reads "3 / 8".
    label->setText(std::to_string(videos.indexOfVideo(event.dataA.toText()) + 1) + " / " +
                   std::to_string(videos.countVideos()));
}

void Jump::nextClicked(OVEvent&) {
    sendEvent(VideoEventType::JUMP_TO_NEXT_VIDEO, true);
}

void Jump::prevClicked(OVEvent&) {
    sendEvent(VideoEventType::JUMP_TO_PREV_VIDEO, true);
}

}  // namespace pages::theater::play
