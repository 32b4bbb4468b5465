/*
 * Moves a knob along a measured track, driven either by playback ticks or by a drag. Positions are
 * kept in the parent's coordinates, and fraction() turns the knob's x into the 0 to 1 value that
 * the seek events carry. While dragging_ is set, ticks and new videos leave the knob alone. The
 * track has to be measured first; until then its width is 0 and the fraction is 0.
 */
#include "pages/theater/play/Pointer.h"

#include <algorithm>
#include <cmath>

#include "events/VideoEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/events/EventTarget.h"
#include "platform/display/Stage.h"

namespace pages::theater::play {

using events::VideoEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;
using platform::display::PointerEvent;

Pointer::Pointer() {
    onAfterCreateChildren(this, &Pointer::takeTrack);
    attachEvent(orvex::events::ButtonEventType::MOUSE_DOWN, this, &Pointer::pressed);
    attachEvent(VideoEventType::PLAYING_VIDEO, this, &Pointer::timeTicked, EventTarget::STAGE);
    attachEvent(VideoEventType::PLAY_VIDEO, this, &Pointer::videoStarted, EventTarget::STAGE);
}

void Pointer::takeTrack(OVEvent&) {
    measureTrack();
}

void Pointer::measureTrack() {
    auto* bar = parent();
    auto* element = parentElement();
    auto* track = element ? element->findChild("duration1") : nullptr;
    if (!bar || !track)
        return;
    // Read before the bounds change, since fraction() uses the old ones. A knob at 60 on a track
    // from 10 to 110 keeps 0.5 and lands at 120 when the track becomes 20 to 220.
    const double kept = fraction();
    const auto bounds = track->getBounds(bar);
    left_ = bounds.x;
    right_ = bounds.x + bounds.width;
    trackWidth_ = bounds.width;
    setX(left_ + trackWidth_ * kept);
}

platform::display::Point Pointer::inBar(platform::display::Point stagePoint) const {
    const auto* bar = parent();
    return bar ? bar->globalToLocal(stagePoint) : stagePoint;
}

double Pointer::fraction() const {
    return trackWidth_ > 0 ? (x() - left_) / trackWidth_ : 0.0;
}

void Pointer::pressed(OVEvent& event) {
    auto* stage = stageReference();
    if (event.origin() != this || !stage || dragging_)
        return;
    dragging_ = true;
    const auto pointer = inBar(stage->pointerPosition());
    // The distance from the knob's x to the grab point is kept through the drag, so the knob does
    // not jump under the pointer when pressed off its origin.
    offset_ = {pointer.x - x(), pointer.y - y()};
    watching_ = stage;
    attachEvent(PointerEvent::POINTER_MOVE, this, &Pointer::moved, stage);
    attachEvent(PointerEvent::POINTER_UP, this, &Pointer::released, stage);
    sendEvent(VideoEventType::POINTER_BEGIN_SEEK, true);
}

void Pointer::moved(PointerEvent& event) {
    const double wanted = inBar(event.stagePosition()).x - offset_.x;
    // std::clamp needs its upper bound not below the lower one, which the inner max ensures.
    setX(std::clamp(wanted, left_, std::max(left_, right_)));
    sendEvent(VideoEventType::POINTER_SEEKING, true, fraction());
}

void Pointer::released(PointerEvent&) {
    stopWatching();
    // Sent while dragging_ is still set, so a tick handled during this call cannot pull the knob
    // back to the old time.
    sendEvent(VideoEventType::SEEK_VIDEO, true, fraction());
    dragging_ = false;
}

void Pointer::stopWatching() {
    if (!watching_)
        return;
    detachEvent(PointerEvent::POINTER_MOVE, this, &Pointer::moved, watching_);
    detachEvent(PointerEvent::POINTER_UP, this, &Pointer::released, watching_);
    watching_ = nullptr;
}

void Pointer::videoStarted(OVEvent&) {
    if (!dragging_)
        setX(left_);
}

void Pointer::timeTicked(OVEvent& event) {
    const double duration = event.dataB.toNumber();
    // Written as a negated test so that a NaN duration is turned away as well as zero and negative
    // ones.
    if (dragging_ || !(duration > 0))
        return;
    setX(left_ + trackWidth_ * std::clamp(event.dataA.toNumber() / duration, 0.0, 1.0));
}

}  // namespace pages::theater::play
