/*
 * Opens the example and challenge elements on request and recognises taps on the bare background.
 * Press and release are heard on the stage, so a press counts wherever it lands, and the two
 * handlers share the stored press position. A release uses up that press whatever its outcome.
 */
#include "pages/theater/Page.h"

#include <cmath>

#include "events/ChallengeEventType.h"
#include "events/ExampleEventType.h"
#include "events/PlayEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/factory/Factory.h"
#include "orvex/factory/Template.h"

namespace pages::theater {

using platform::display::PointerEvent;

Page::Page() {
    onAfterCreateChildren(this, &Page::childrenCreated);
    attachEvent(events::ExampleEventType::OPEN, this, &Page::exampleDue);
    attachEvent(events::ChallengeEventType::OPEN, this, &Page::challengeAsked);
    attachEvent(PointerEvent::POINTER_DOWN, this, &Page::pressed, orvex::events::EventTarget::STAGE);
    attachEvent(PointerEvent::POINTER_UP, this, &Page::released, orvex::events::EventTarget::STAGE);
    onDestroy(this, &Page::dropReferences);
}

void Page::childrenCreated(orvex::events::OVEvent&) {
    chapter_ = findChild(CHAPTER);
}

void Page::exampleDue(orvex::events::OVEvent&) {
    if (auto* example = orvex::factory::Factory::instance().findTemplate(EXAMPLE_TEMPLATE))
        example->createElement(this);
}

void Page::challengeAsked(orvex::events::OVEvent& event) {
    if (auto* challenge = orvex::factory::Factory::instance().findTemplate(CHALLENGE_TEMPLATE))
        challenge->createElement(this, orvex::Value(static_cast<int>(event.dataA.toInt())));
}

void Page::pressed(PointerEvent& event) {
    pressSeen_ = true;
    pressX_ = event.stageX;
    pressY_ = event.stageY;
}

void Page::released(PointerEvent& event) {
    // The press is consumed before any test can return, so a release that hit an element or ended
    // a drag leaves nothing behind for a later release to pair with.
    const bool seen = pressSeen_;
    pressSeen_ = false;
    if (!seen || event.target() != event.currentTarget())
        return;  // no press of ours, or the release hit an element
    // With a PIXEL of 1.5 the tolerance is 15 on each axis: a shift of 12 across and 14 down is
    // still a tap, 16 across with none down is not.
    const double tolerance = TAP_TOLERANCE * orvex::factory::Factory::PIXEL();
    if (std::abs(event.stageX - pressX_) > tolerance || std::abs(event.stageY - pressY_) > tolerance)
        return;
    // The panel is held weakly and may be absent. The controls toggle all the same.
    if (auto* chapter = chapter_.get())
        chapter->sendEvent(events::PlayEventType::RETRACT_CHAPTER_TABLE, false);
    sendEvent(events::PlayEventType::TOGGLE_CONTROL_VISIBLE, false);
}

void Page::dropReferences(orvex::events::OVEvent&) {
    chapter_ = nullptr;
}

}  // namespace pages::theater
