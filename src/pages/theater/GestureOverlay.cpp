/*
 * Follows a pointer drag on the stage on behalf of a derived overlay. childrenCreated fixes the
 * start point, a lock event from the parent begins the watching, each move goes to dragged, and
 * the release ends the watching and calls released. watching_ is both the marker that a drag is
 * being followed and the stage to detach from.
 */
#include "pages/theater/GestureOverlay.h"

#include "events/FingerEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/document/Document.h"
#include "platform/display/Stage.h"

namespace pages::theater {

using platform::display::PointerEvent;

GestureOverlay::GestureOverlay() {
    setAlpha(0);
    onAfterCreateChildren(this, &GestureOverlay::childrenCreated);
    attachEvent(events::FingerEventType::LOCK, this, &GestureOverlay::locked,
                orvex::events::EventTarget::PARENT);
}

void GestureOverlay::childrenCreated(orvex::events::OVEvent&) {
    if (auto* stage = stageReference())
        start_ = stage->pointerPosition();
    setAlpha(0);
    fadeIn();
}

void GestureOverlay::locked(orvex::events::OVEvent&) {
    auto* stage = stageReference();
    // A second lock during a drag is ignored, so the move and release handlers are attached once
    // per drag.
    if (!stage || watching_)
        return;
    watching_ = stage;
    attachEvent(PointerEvent::POINTER_MOVE, this, &GestureOverlay::moved, stage);
    attachEvent(PointerEvent::POINTER_UP, this, &GestureOverlay::pointerReleased, stage);
}

void GestureOverlay::moved(PointerEvent& event) {
    auto* document = orvex::factory::Factory::instance().document();
    const double width = document ? document->width() : 0;
    const double height = document ? document->height() : 0;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes. An override of dragged may therefore divide by both.
    if (!(width > 0) || !(height > 0))
        return;
    dragged({event.stageX, event.stageY}, start_, width, height);
}

void GestureOverlay::pointerReleased(PointerEvent&) {
    // Detaching comes first, so no further move reaches dragged once released has run.
    stopWatching();
    released();
}

void GestureOverlay::stopWatching() {
    if (!watching_)
        return;
    detachEvent(PointerEvent::POINTER_MOVE, this, &GestureOverlay::moved, watching_);
    detachEvent(PointerEvent::POINTER_UP, this, &GestureOverlay::pointerReleased, watching_);
    watching_ = nullptr;
}

}  // namespace pages::theater
