/*
 * Keeps the knob, the level bar and the mute pin in agreement with one volume, whether it changes
 * by a drag, by the pin or by an event at the stage. volumn_ holds the volume and survives muting,
 * so that unmuting can return to it; muted_ only changes what is shown and whether the knob takes
 * input. takeTrack has to run before positions mean anything, since it measures the track and
 * finds the level and the pin. The mute handlers at the stage skip events that the knob sent
 * itself.
 */
#include "pages/theater/sound/Pointer.h"

#include <algorithm>

#include "events/SoundEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/events/PinEventType.h"
#include "orvex/ui/elements/pin/Pin.h"
#include "platform/display/Stage.h"

namespace pages::theater::sound {

using events::SoundEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;
using orvex::events::PinEventType;
using orvex::ui::elements::element::Element;
using orvex::ui::elements::pin::Pin;
using platform::display::PointerEvent;

Pointer::Pointer() {
    onAfterCreateChildren(this, &Pointer::takeTrack);
    attachEvent(orvex::events::ButtonEventType::MOUSE_DOWN, this, &Pointer::pressed);
    attachEvent(SoundEventType::SEEK_VOLUMN, this, &Pointer::volumeSet, EventTarget::STAGE);
    attachEvent(SoundEventType::MUTE_SOUND, this, &Pointer::mutedElsewhere, EventTarget::STAGE);
    attachEvent(SoundEventType::UNMUTE_SOUND, this, &Pointer::unmutedElsewhere, EventTarget::STAGE);
    attachEvent(PinEventType::SELECT, this, &Pointer::muteSelected, EventTarget::PARENT);
    attachEvent(PinEventType::UNSELECT, this, &Pointer::muteUnselected, EventTarget::PARENT);
}

double Pointer::levelOf(double volume) const {
    // Full volume is at the top. With top 20 and height 100, a volume of 0.25 gives y = 95, and 0
    // gives 120.
    return (1 - std::clamp(volume, 0.0, 1.0)) * trackHeight_ + top_;
}

void Pointer::takeTrack(OVEvent&) {
    auto* board = parentElement();
    auto* track = board ? board->findChild("duration1") : nullptr;
    if (!board || !track)
        return;
    const auto bounds = track->getBounds(board);
    top_ = bounds.y;
    bottom_ = bounds.y + bounds.height;
    trackHeight_ = bounds.height;
    level_ = board->findChild("duration2");
    mute_ = dynamic_cast<Pin*>(board->findChild("mute"));
    // A volume heard before the track was known is already in volumn_ and takes effect on screen
    // here.
    place(levelOf(volumn_));
}

void Pointer::place(double y) {
    setY(y);
    if (Element* level = level_.get()) {
        level->setY(y);
        // The level reaches from the knob to the bottom of the track: at y = 95, with top 20 and
        // height 100, it is 25 high. The max keeps the height from going negative.
        level->setHeight(std::max(0.0, trackHeight_ - (y - top_)));
    }
}

void Pointer::pressed(OVEvent& event) {
    auto* stage = stageReference();
    // A set watching_ means a drag is under way; a second press would attach the stage handlers
    // again.
    if (event.origin() != this || !stage || muted_ || watching_)
        return;
    const auto pointer = parent()->globalToLocal(stage->pointerPosition());
    offset_ = {pointer.x - x(), pointer.y - y()};
    watching_ = stage;
    attachEvent(PointerEvent::POINTER_MOVE, this, &Pointer::moved, stage);
    attachEvent(PointerEvent::POINTER_UP, this, &Pointer::released, stage);
    sendEvent(SoundEventType::POINTER_BEGIN_SEEK, true);
}

void Pointer::moved(PointerEvent& event) {
    const double y = std::clamp(parent()->globalToLocal(event.stagePosition()).y - offset_.y, top_,
                                std::max(top_, bottom_));
    // The inverse of levelOf: bottom 120 and y 95 over a height of 100 give 0.25. A track without
    // height leaves the volume as it was.
    volumn_ = trackHeight_ > 0 ? (bottom_ - y) / trackHeight_ : volumn_;
    place(y);
    sendEvent(SoundEventType::POINTER_SEEKING, true, volumn_);
}

void Pointer::released(PointerEvent&) {
    // Detached before sending, so the drag is already over when listeners get the final volume.
    stopWatching();
    sendEvent(SoundEventType::SEEK_VOLUMN, true, volumn_);
}

void Pointer::stopWatching() {
    if (!watching_)
        return;
    detachEvent(PointerEvent::POINTER_MOVE, this, &Pointer::moved, watching_);
    detachEvent(PointerEvent::POINTER_UP, this, &Pointer::released, watching_);
    watching_ = nullptr;
}

void Pointer::setMuted(bool muted) {
    // Set before the pin is switched: should the pin answer with its own event, muteSelected or
    // muteUnselected finds the state already reached and sends nothing.
    muted_ = muted;
    // A muted knob takes no pointer input: only the pin or a gesture change the volume.
    setMouseEnabled(!muted);
    setMouseChildren(!muted);
    if (Pin* pin = mute_.get()) {
        if (muted)
            pin->select();
        else
            pin->unSelect();
    }
    // Muting drops the knob to the bottom but leaves volumn_ alone, so unmuting puts it back where
    // it was.
    place(levelOf(muted ? 0.0 : volumn_));
}

void Pointer::volumeSet(OVEvent& event) {
    // Stored first, because setMuted(false) places the knob from it. A volume set while muted thus
    // lifts the mute as well.
    volumn_ = std::clamp(event.dataA.toNumber(), 0.0, 1.0);
    if (muted_)
        setMuted(false);
    else
        place(levelOf(volumn_));
}

void Pointer::muteSelected(OVEvent& event) {
    // The text names the pin that sent the event, so other pins on the parent are ignored.
    if (event.dataA.toText() != "mute" || muted_)
        return;
    setMuted(true);
    sendEvent(SoundEventType::MUTE_SOUND, true);
}

void Pointer::muteUnselected(OVEvent& event) {
    if (event.dataA.toText() != "mute" || !muted_)
        return;
    setMuted(false);
    // Carries the kept volume so that a listener knows the level to return to; unmutedElsewhere
    // reads the same field.
    sendEvent(SoundEventType::UNMUTE_SOUND, true, volumn_);
}

void Pointer::mutedElsewhere(OVEvent& event) {
    // Only shows the state and sends nothing, so a mute from elsewhere is not echoed.
    if (event.origin() != this && !muted_)
        setMuted(true);
}

void Pointer::unmutedElsewhere(OVEvent& event) {
    if (event.origin() == this)
        return;
    // The sender's volume replaces the kept one, even when the knob was not muted.
    volumn_ = std::clamp(event.dataA.toNumber(), 0.0, 1.0);
    if (muted_)
        setMuted(false);
    else
        place(levelOf(volumn_));
}

}  // namespace pages::theater::sound
