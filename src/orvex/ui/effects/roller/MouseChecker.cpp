/*
 * Turns pointer input on the viewport into content movement. A press moves the tracking to the
 * stage, where moves and the release are heard even off the viewport; crossing the threshold makes
 * the press a drag, and its release hands over the sampled velocity. stage_ marks a tracked press
 * and dragging_ a drag within it. The wheel needs no tracking and feeds the inertia directly.
 */
#include "orvex/ui/effects/roller/MouseChecker.h"

#include <cmath>

namespace orvex::ui::effects::roller {

using platform::display::Point;
using platform::display::PointerButton;
using platform::display::PointerEvent;

MouseChecker::~MouseChecker() {
    unlistenStage();
    unlistenTarget();
}

void MouseChecker::listenTarget() {
    auto* viewport = target();
    if (viewport == nullptr)
        return;
    // The listened element is kept apart from target(), so the listeners come off the right object
    // even if the target has changed since.
    listened_ = viewport;
    viewport->addEventListener(PointerEvent::POINTER_DOWN, this, &MouseChecker::onPress);
    viewport->addEventListener(PointerEvent::WHEEL, this, &MouseChecker::onWheel);
}

void MouseChecker::unlistenTarget() {
    if (auto* viewport = listened_.get()) {
        viewport->removeEventListener(PointerEvent::POINTER_DOWN, this, &MouseChecker::onPress);
        viewport->removeEventListener(PointerEvent::WHEEL, this, &MouseChecker::onWheel);
    }
    listened_.reset();
}

void MouseChecker::unlistenStage() {
    if (auto* stage = stage_.get()) {
        stage->removeEventListener(PointerEvent::POINTER_MOVE, this, &MouseChecker::onMove);
        stage->removeEventListener(PointerEvent::POINTER_UP, this, &MouseChecker::onRelease);
    }
    stage_.reset();
}

void MouseChecker::stopTracking() {
    unlistenStage();
    cancelLogging();
    dragging_ = false;
}

Point MouseChecker::pointerOnStage() const {
    auto* viewport = target();
    auto* stage = viewport != nullptr ? viewport->stage() : nullptr;
    // Off the stage, the last event's position stands in, so repeated samples no longer differ and
    // the measured velocity falls to zero.
    return stage != nullptr ? stage->pointerPosition() : lastPointer_;
}

void MouseChecker::onPress(PointerEvent& event) {
    if (event.button != PointerButton::Primary)
        return;
    auto* viewport = target();
    auto* stage = viewport != nullptr ? viewport->stage() : nullptr;
    if (stage == nullptr)
        return;
    stopRolling();
    stopDamping();
    // A second press without a heard release would otherwise leave the tracking listeners on the
    // former stage.
    unlistenStage();
    dragging_ = false;
    pressPosition_ = lastPointer_ = event.stagePosition();
    stage_ = stage;
    stage->addEventListener(PointerEvent::POINTER_MOVE, this, &MouseChecker::onMove);
    stage->addEventListener(PointerEvent::POINTER_UP, this, &MouseChecker::onRelease);
}

void MouseChecker::onMove(PointerEvent& event) {
    const Point pointer = event.stagePosition();
    lastPointer_ = pointer;
    if (dragging_) {
        dragTo(pointer);
        return;
    }
    const double threshold = space();
    if (std::fabs(pointer.x - pressPosition_.x) > threshold ||
        std::fabs(pointer.y - pressPosition_.y) > threshold) {
        auto* viewport = target();
        if (viewport == nullptr || content() == nullptr)
            return;
        dragging_ = true;
        const Point local = viewport->globalToLocal(pointer);
        // Taking the offset now rather than at the press keeps the content from jumping by the
        // threshold. A pointer at 120 with the content at -30 gives an offset of 150, so moving
        // the pointer to 110 asks for -40.
        grabOffset_ = {local.x - contentX(), local.y - contentY()};
        startLogging();
        dragTo(pointer);
    }
}

void MouseChecker::dragTo(Point stagePoint) {
    auto* viewport = target();
    if (viewport == nullptr || content() == nullptr)
        return;
    const Point local = viewport->globalToLocal(stagePoint);
    if (rollsX())
        placeContentX(boundX(local.x - grabOffset_.x));
    if (rollsY())
        placeContentY(boundY(local.y - grabOffset_.y));
    sendRolling();
}

void MouseChecker::onRelease(PointerEvent& event) {
    if (event.button != PointerButton::Primary)
        return;
    lastPointer_ = event.stagePosition();
    unlistenStage();
    if (!dragging_)
        return;
    dragging_ = false;
    const Point velocity = stopLogging();
    setVelocity(velocity);
    bool moving = false;
    // A single-axis roller judges only its own component, so sideways drift in a vertical drag
    // starts no inertia.
    switch (direction()) {
        case DIRECTION_HORIZONTAL:
            moving = velocity.x != 0;
            break;
        case DIRECTION_VERTICAL:
            moving = velocity.y != 0;
            break;
        default:
            moving = velocity.x != 0 && velocity.y != 0;
            break;
    }
    if (moving)
        startDamping();
}

void MouseChecker::onWheel(PointerEvent& event) {
    // The vertical wheel decides; a purely horizontal one counts right as backward.
    const double delta = event.wheelDeltaY != 0 ? event.wheelDeltaY : -event.wheelDeltaX;
    if (delta == 0)
        return;
    const double speed = delta > 0 ? WHEEL_SPEED : -WHEEL_SPEED;
    // Only the sign of the delta counts. The velocity replaces that of a running inertia instead
    // of adding to it, so quick wheel turns do not build up speed.
    setVelocity(direction() == DIRECTION_HORIZONTAL ? Point{speed, 0} : Point{0, speed});
    stopTracking();
    stopRolling();
    startDamping();
}

}  // namespace orvex::ui::effects::roller
