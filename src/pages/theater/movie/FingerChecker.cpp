/*
 * Recognises drags on the bare video and shows a seek or volume overlay for them, as it does for
 * the two pointers of the controls. A press starts watching the stage, moves are measured from the
 * press point, and the larger direction picks the overlay. Values reach the overlay as events sent
 * on the player, so it must be created before they are sent. The single weak overlay reference is
 * shared by both ways in and also marks a gesture as decided.
 */
#include "pages/theater/movie/FingerChecker.h"

#include <cmath>

#include "events/FingerEventType.h"
#include "events/SoundEventType.h"
#include "events/VideoEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/factory/Factory.h"
#include "platform/display/Stage.h"
#include "platform/system/Trace.h"

namespace pages::theater::movie {

using events::FingerEventType;
using events::SoundEventType;
using events::VideoEventType;
using orvex::events::EventTarget;
using orvex::events::OVEvent;
using orvex::factory::Factory;
using orvex::ui::elements::element::Element;
using platform::display::PointerEvent;

FingerChecker::FingerChecker() {
    attachEvent(PointerEvent::POINTER_DOWN, this, &FingerChecker::pressed, EventTarget::STAGE);
    const auto page = EventTarget::PARENT;
    attachEvent(VideoEventType::POINTER_BEGIN_SEEK, this, &FingerChecker::seekPointerPressed, page);
    attachEvent(VideoEventType::POINTER_SEEKING, this, &FingerChecker::seekPointerMoved, page);
    attachEvent(SoundEventType::POINTER_BEGIN_SEEK, this, &FingerChecker::volumePointerPressed, page);
    attachEvent(SoundEventType::POINTER_SEEKING, this, &FingerChecker::volumePointerMoved, page);
    attachEvent(VideoEventType::SEEK_VIDEO, this, &FingerChecker::removeOverlayOn, page);
    attachEvent(SoundEventType::SEEK_VOLUMN, this, &FingerChecker::removeOverlayOn, page);
    attachEvent(VideoEventType::PLAY_VIDEO, this, &FingerChecker::removeOverlayOnOwn);
    attachEvent(VideoEventType::PLAY_VIDEO_COMPLETED, this, &FingerChecker::removeOverlayOnOwn);
    onDestroy(this, &FingerChecker::destroyed);
}

void FingerChecker::pressed(PointerEvent& event) {
    platform::display::Stage* stage = stageReference();
    // Only on the bare video: a press on any element is that element's.
    if (!stage || event.targetObject() != stage)
        return;
    // Ends a watch left over from a press whose release never came, so the stage handlers are not
    // attached twice.
    stopWatching();
    pressPoint_ = event.stagePosition();
    watching_ = stage;
    attachEvent(PointerEvent::POINTER_MOVE, this, &FingerChecker::moved, stage);
    attachEvent(PointerEvent::POINTER_UP, this, &FingerChecker::released, stage);
}

void FingerChecker::moved(PointerEvent& event) {
    // Once an overlay is up the direction is settled, and further moves must not replace it or
    // repeat the events.
    if (overlay_)
        return;
    checkDragging(std::abs(event.stageX - pressPoint_.x), std::abs(event.stageY - pressPoint_.y));
}

void FingerChecker::checkDragging(double dx, double dy) {
    // The limit grows with PIXEL: at 1.5 it is 150, so a drag of 160 by 40 opens the seek overlay,
    // while 140 by 40 does nothing yet.
    const double travel = GESTURE_TRAVEL * Factory::PIXEL();
    if (dx <= travel && dy <= travel)
        return;
    if (dx > dy) {
        if (!showOverlay(SEEK_OVERLAY))
            return;
        sendEvent(FingerEventType::NOTIFY, false, time(), duration());
        sendEvent(FingerEventType::LOCK, false);
    } else if (dy > dx) {
        if (!showOverlay(VOLUME_OVERLAY))
            return;
        sendEvent(FingerEventType::NOTIFY, false, volume());
        sendEvent(FingerEventType::LOCK, false);
    }
}

void FingerChecker::released(PointerEvent&) {
    // Only the watch ends here. The overlay stays until a seek, volume, play or completion event
    // removes it.
    stopWatching();
}

void FingerChecker::stopWatching() {
    if (!watching_)
        return;
    // Detaching needs the same stage the handlers were attached to, which is why the pointer is
    // kept from the press.
    detachEvent(PointerEvent::POINTER_MOVE, this, &FingerChecker::moved, watching_);
    detachEvent(PointerEvent::POINTER_UP, this, &FingerChecker::released, watching_);
    watching_ = nullptr;
}

Element* FingerChecker::showOverlay(std::string_view templateName) {
    // Removing the old overlay first keeps at most one alive. It also goes when the new template
    // is not found.
    removeOverlay();
    auto* source = Factory::instance().findTemplate(templateName);
    if (!source) {
        platform::system::trace("Can't find template named \"" + std::string(templateName) + "\"");
        return nullptr;
    }
    Element* overlay = source->createElement(this);
    // Held weakly, since the overlay can leave the stage by other means, after which the reference
    // reads as none.
    overlay_ = platform::WeakRef<Element>(overlay);
    return overlay;
}

void FingerChecker::removeOverlay() {
    if (Element* overlay = overlay_.get())
        overlay->removeFromStage();
    overlay_ = {};
}

void FingerChecker::removeOverlayOn(OVEvent&) {
    removeOverlay();
}

void FingerChecker::removeOverlayOnOwn(OVEvent& event) {
    // Ignores the same event when it comes from another element.
    if (event.origin() == this)
        removeOverlay();
}

void FingerChecker::seekPointerPressed(OVEvent&) {
    if (showOverlay(SEEK_OVERLAY))
        sendEvent(FingerEventType::NOTIFY, false, time(), duration());
}

void FingerChecker::seekPointerMoved(OVEvent& event) {
    // The pointer sends a fraction of the length: 0.25 of a 200 second video is shown as 50.
    if (overlay_)
        sendEvent(FingerEventType::NOTIFY, false, event.dataA.toNumber() * duration(), duration());
}

void FingerChecker::volumePointerPressed(OVEvent&) {
    if (showOverlay(VOLUME_OVERLAY))
        sendEvent(FingerEventType::NOTIFY, false, volume());
}

void FingerChecker::volumePointerMoved(OVEvent& event) {
    if (overlay_)
        sendEvent(FingerEventType::NOTIFY, false, event.dataA.toNumber());
}

void FingerChecker::destroyed(OVEvent&) {
    // The stage can outlive the player, so its handlers must be detached here. The overlay is only
    // let go of, not removed.
    stopWatching();
    overlay_ = {};
}

}  // namespace pages::theater::movie
