/*
 * Filters pointer events at the stage on behalf of one element. addTarget binds the element and
 * listens on its stage at once, or waits for the element to join one. Presses and hover events
 * heard there go through outside(), whose answer decides whether they are stopped. Element and
 * stage are held weakly, so handlers check that the object still exists before using it.
 */
#include "orvex/ui/effects/popClicker/PopClicker.h"

#include "orvex/events/MouseEventType.h"
#include "orvex/ui/elements/element/Element.h"

namespace orvex::ui::effects::popClicker {

using platform::display::Event;
using platform::display::EventPhase;
using platform::display::ListenerPhase;
using platform::display::PointerEvent;

PopClicker::PopClicker(const std::string&) {}

PopClicker::~PopClicker() {
    destroy();
}

void PopClicker::addTarget(elements::element::Element& element) {
    // Dropping the earlier binding first lets the effect move to another element without leaving
    // listeners on the old one.
    destroy();
    element_ = &element;
    if (auto* stage = element.stage()) {
        listenStage(*stage);
    } else {
        element.addEventListener(Event::ADDED_TO_STAGE, this, &PopClicker::onJoinedStage);
    }
}

void PopClicker::onJoinedStage(Event& event) {
    auto* element = element_.get();
    // An event aimed at another object is ignored, so the wait goes on until the element itself
    // has joined.
    if (element == nullptr || event.target() != element)
        return;
    element->removeEventListener(Event::ADDED_TO_STAGE, this, &PopClicker::onJoinedStage);
    if (auto* stage = element->stage())
        listenStage(*stage);
}

void PopClicker::listenStage(platform::display::Stage& stage) {
    stage_ = &stage;
    for (auto type : {PointerEvent::POINTER_DOWN, PointerEvent::POINTER_OVER, PointerEvent::POINTER_OUT}) {
        auto handler = type == PointerEvent::POINTER_DOWN ? &PopClicker::onPress : &PopClicker::onHover;
        stage.addEventListener(type, this, handler, 0, ListenerPhase::Capture);
        // The capture phase skips the dispatch target itself: a press on the bare
        // stage is caught here.
        stage.addEventListener(type, this, handler, 0, ListenerPhase::TargetAndBubble);
    }
}

void PopClicker::destroy() {
    if (auto* element = element_.get())
        element->removeEventListener(Event::ADDED_TO_STAGE, this, &PopClicker::onJoinedStage);
    if (auto* stage = stage_.get()) {
        for (auto type :
             {PointerEvent::POINTER_DOWN, PointerEvent::POINTER_OVER, PointerEvent::POINTER_OUT}) {
            // Removal names the same handler and phase pairs as listenStage; a type added there
            // must be added here too, or its listener would outlive the binding.
            auto handler = type == PointerEvent::POINTER_DOWN ? &PopClicker::onPress : &PopClicker::onHover;
            stage->removeEventListener(type, this, handler, ListenerPhase::Capture);
            stage->removeEventListener(type, this, handler, ListenerPhase::TargetAndBubble);
        }
    }
    stage_.reset();
    element_.reset();
}

bool PopClicker::outside(const PointerEvent& event) const {
    // Bubbling copies have been judged in the capture phase already.
    if (event.phase() == EventPhase::Bubbling)
        return false;
    auto* element = element_.get();
    if (element == nullptr)
        return false;
    // A hit on the element or anything inside it counts as inside; with the element gone, nothing
    // is outside and events pass.
    auto* hit = event.targetObject();
    return hit != element && !element->contains(hit);
}

void PopClicker::onPress(PointerEvent& event) {
    if (!outside(event))
        return;
    event.stopPropagation();
    if (auto* element = element_.get())
        element->sendEvent(events::MouseEventType::MOUSE_CLICK_OUTSIDE);
}

void PopClicker::onHover(PointerEvent& event) {
    if (outside(event))
        event.stopPropagation();
}

}  // namespace orvex::ui::effects::popClicker
