/*
 * Lets a card follow the pointer and then return to its slot. pressed saves the x and y texts and
 * starts listening on the stage, moved places the card, and released stops listening, announces
 * the drop and restores the texts if the card is still there.
 */
#include "pages/login/history/Dragger.h"

#include <charconv>

#include "orvex/events/ButtonEventType.h"
#include "pages/login/LoginEventType.h"
#include "platform/display/Stage.h"

namespace pages::login::history {

using platform::display::PointerEvent;

Dragger::Dragger() {
    attachEvent(orvex::events::ButtonEventType::MOUSE_DOWN, this, &Dragger::pressed);
}

std::string Dragger::numberText(double value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // std::to_chars writes no terminating zero, so the string is built from the returned end.
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

platform::display::Point Dragger::inParent(platform::display::Point stagePoint) const {
    const auto* holder = parent();
    return holder ? holder->globalToLocal(stagePoint) : stagePoint;
}

void Dragger::pressed(orvex::events::OVEvent&) {
    auto* stage = stageReference();
    // A second press during a drag would replace the saved texts with the temporary numbers.
    if (dragging_ || !stage)
        return;
    dragging_ = true;
    stage_ = stage;
    xText_ = getProperty("x");
    yText_ = getProperty("y");
    const double left = x();
    const double top = y();
    setProperty("x", numberText(left));
    setProperty("y", numberText(top));
    const auto pointer = inParent(stage->pointerPosition());
    // Keeps the grip point under the pointer: pressed at 130 with the left edge at 100 gives 30,
    // so a pointer at 180 puts the edge at 150.
    offset_ = {pointer.x - left, pointer.y - top};
    // Listening on the stage keeps the drag going when the pointer is outside the card.
    attachEvent(PointerEvent::POINTER_MOVE, this, &Dragger::moved, stage);
    attachEvent(PointerEvent::POINTER_UP, this, &Dragger::released, stage);
}

void Dragger::moved(PointerEvent& event) {
    const auto pointer = inParent(event.stagePosition());
    setX(pointer.x - offset_.x);
    setY(pointer.y - offset_.y);
}

void Dragger::released(PointerEvent& event) {
    // Brings the card to the release point first, since the delete button judges its bounds there.
    moved(event);
    detachEvent(PointerEvent::POINTER_MOVE, this, &Dragger::moved, stage_);
    detachEvent(PointerEvent::POINTER_UP, this, &Dragger::released, stage_);
    dragging_ = false;
    stage_ = nullptr;
    sendEvent(LoginEventType::DELETE_HISTORY, true);
    // NOTE: a delete button that took the card has removed it by now: it stays gone.
    if (!stageReference())
        return;
    if (xText_)
        setProperty("x", *xText_);
    if (yText_)
        setProperty("y", *yText_);
}

}  // namespace pages::login::history
