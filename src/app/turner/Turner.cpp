/*
 * Moves an element horizontally along a sine curve. fadeIn and fadeOut hand over to the base's
 * start, which calls place once to fix the starting x; step then runs each frame until it returns
 * true.
 */
#include "app/turner/Turner.h"

#include <cmath>
#include <numbers>

namespace app::turner {

Turner::Turner(Element* target, Element* container) : Fader(target), container_(container) {}

void Turner::fadeIn(int direction) {
    start(TYPE_IN, direction, false);
}

void Turner::fadeOut(int direction, bool removeWhenComplete) {
    start(TYPE_OUT, direction, removeWhenComplete);
}

double Turner::containerWidth() const {
    const Element* container = container_.get();
    return container ? container->width() : 0;
}

double Turner::endPosition(const Element& target) const {
    if (type() == TYPE_IN)
        return 0;
    return direction() == 1 ? -target.width() : containerWidth();
}

void Turner::place(Element& target) {
    if (type() == TYPE_IN)
        from_ = direction() == 1 ? containerWidth() : -target.width();
    else
        from_ = target.x();
    angle_ = 0;
    target.setX(from_);
}

bool Turner::step(Element& target) {
    angle_ += SPEED;
    const double end = endPosition(target);
    if (angle_ < std::numbers::pi / 2) {
        // From 800 to 0, the first frame has sin(0.075), about 0.075, and puts x near 740.
        target.setX(end + (from_ - end) * (1 - std::sin(angle_)));
        return false;
    }
    // At angle 1.5 about 2 of 800 units still remain, so the end is set exactly here.
    target.setX(end);
    return true;
}

}  // namespace app::turner
