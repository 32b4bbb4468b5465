/*
 * Keeps a pin and a text in step with the player. Notifications heard at the stage set the pin and
 * rewrite the text, while selecting or unselecting the pin sends a resume or pause request the
 * other way. No playing state is stored here: the pin carries it, and children are looked up by
 * name at each event.
 */
#include "pages/theater/play/Play.h"

#include <cmath>

#include "common/date/DatePrinter.h"
#include "events/VideoEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/events/PinEventType.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/pin/Pin.h"

namespace pages::theater::play {

using events::VideoEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;
using orvex::events::PinEventType;
using orvex::ui::elements::label::Label;
using orvex::ui::elements::pin::Pin;

Play::Play() {
    attachEvent(VideoEventType::PLAYING_VIDEO, this, &Play::timeTicked, EventTarget::STAGE);
    attachEvent(VideoEventType::VIDEO_STARTED, this, &Play::running, EventTarget::STAGE);
    attachEvent(VideoEventType::VIDEO_RESUMED, this, &Play::running, EventTarget::STAGE);
    attachEvent(VideoEventType::VIDEO_PAUSED, this, &Play::halted, EventTarget::STAGE);
    attachEvent(VideoEventType::VIDEO_STOPED, this, &Play::halted, EventTarget::STAGE);
    attachEvent(VideoEventType::PLAY_VIDEO_COMPLETED, this, &Play::halted, EventTarget::STAGE);
    attachEvent(PinEventType::SELECT, this, &Play::pinSelected, "play");
    attachEvent(PinEventType::UNSELECT, this, &Play::pinUnselected, "play");
}

void Play::timeTicked(OVEvent& event) {
    auto* label = dynamic_cast<Label*>(findChild("time"));
    // The cast yields null both for a missing child and for one that is no Label, and the tick is
    // then dropped.
    if (!label)
        return;
    auto& printer = common::date::DatePrinter::instance();
    // The fraction is cut off, not rounded: a position of 59.9 goes to the printer as 59, so a
    // second shows once it is complete.
    const auto seconds = static_cast<std::int64_t>(std::trunc(event.dataA.toNumber()));
    label->setText(printer.printLongText(seconds) + " / " + printer.printLongText(event.dataB.toInt()));
}

void Play::running(OVEvent&) {
    if (auto* pin = dynamic_cast<Pin*>(findChild("play")))
        pin->select();
}

void Play::halted(OVEvent&) {
    if (auto* pin = dynamic_cast<Pin*>(findChild("play")))
        pin->unSelect();
}

void Play::pinSelected(OVEvent&) {
    sendEvent(VideoEventType::RESUME_VIDEO, true);
}

void Play::pinUnselected(OVEvent&) {
    sendEvent(VideoEventType::PAUSE_VIDEO, true);
}

}  // namespace pages::theater::play
