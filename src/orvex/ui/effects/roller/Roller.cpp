/*
 * Joins the scrolling levels to the effect interface and to roll requests that arrive as events on
 * the element. addTarget binds the element and starts hearing requests and pointer input; destroy
 * stops all motion and undoes the binding, and addTarget runs it first so that the effect can
 * change elements.
 */
#include "orvex/ui/effects/roller/Roller.h"

#include "orvex/events/EffectEventType.h"
#include "orvex/ui/elements/element/TouchedSprite.h"

namespace orvex::ui::effects::roller {

using events::EffectEventType;
using events::OVEvent;

int Roller::SPACE() {
    return elements::element::TouchedSprite::SPACE();
}

Roller::Roller(const std::string& parameter) {
    setDirection(directionOf(parameter));
}

Roller::~Roller() {
    destroy();
}

void Roller::addTarget(elements::element::Element& element) {
    destroy();
    setTarget(&element);
    listened_ = &element;
    element.addEventListener(EffectEventType::ROLL_TO_STARTING_POINT, this, &Roller::onRollToStartingPoint);
    element.addEventListener(EffectEventType::ROLL_TO_X, this, &Roller::onRollToX);
    element.addEventListener(EffectEventType::ROLL_TO_Y, this, &Roller::onRollToY);
    // listenTarget reads target(), so setTarget has to come before it.
    listenTarget();
}

void Roller::destroy() {
    stopEverything();
    unlistenTarget();
    if (auto* element = listened_.get()) {
        element->removeEventListener(EffectEventType::ROLL_TO_STARTING_POINT, this,
                                     &Roller::onRollToStartingPoint);
        element->removeEventListener(EffectEventType::ROLL_TO_X, this, &Roller::onRollToX);
        element->removeEventListener(EffectEventType::ROLL_TO_Y, this, &Roller::onRollToY);
    }
    listened_.reset();
    // The target is cleared last because stopping the roll and the inertia reaches the frame
    // listeners through target().
    setTarget(nullptr);
}

void Roller::stopEverything() {
    stopTracking();
    stopDamping();
    stopRolling();
}

void Roller::onRollToStartingPoint(OVEvent&) {
    stopEverything();
    if (content() == nullptr)
        return;
    // 0 is the upper end of the bounds, so no clamping is needed; both axes go back whatever the
    // direction.
    placeContentX(0);
    placeContentY(0);
}

void Roller::onRollToX(OVEvent& event) {
    rollToX(event.dataA.toNumber(), event.dataB.toNumber());
}

void Roller::onRollToY(OVEvent& event) {
    rollToY(event.dataA.toNumber(), event.dataB.toNumber());
}

}  // namespace orvex::ui::effects::roller
