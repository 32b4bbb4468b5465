/*
 * Finds the content of a viewport, reads and moves it, clamps positions and lets a velocity run
 * down after a flick. Clamping also records in a flag per axis whether the wanted position had to
 * be changed, and dampStep reads those flags to end the inertia. startDamping and stopDamping keep
 * a single frame listener on the viewport, tracked by damping_.
 */
#include "orvex/ui/effects/roller/ContentDamper.h"

#include "orvex/events/ElementEventType.h"

namespace orvex::ui::effects::roller {

using elements::element::BoundedSprite;
using platform::display::DisplayObject;
using platform::display::Event;

ContentDamper::~ContentDamper() {
    stopDamping();
}

int ContentDamper::directionOf(std::string_view parameter) {
    if (parameter == "-")
        return DIRECTION_HORIZONTAL;
    if (parameter == "|")
        return DIRECTION_VERTICAL;
    return DIRECTION_BOTH;
}

void ContentDamper::setTarget(elements::element::Element* target) {
    target_ = target;
    content_.reset();
    if (target == nullptr)
        return;
    // The content is looked up only here, so a child added or renamed later is not picked up until
    // setTarget runs again.
    DisplayObject* content = target->findChild("content");
    if (content == nullptr)
        content = target->getChildAt(0);
    content_ = content;
}

platform::display::Rect ContentDamper::contentBounds() const {
    // The display tree keeps bounds until something below changes them, so this is
    // cheap on every frame and follows rows that move or resize mid-gesture.
    return content_ ? content_->localBounds() : platform::display::Rect{};
}

double ContentDamper::contentX() const {
    // A dynamic_cast of a null pointer gives null, so missing content falls through both cases and
    // reads as 0.
    auto* content = content_.get();
    if (auto* element = dynamic_cast<BoundedSprite*>(content))
        return element->x();
    return content != nullptr ? content->DisplayObject::x() : 0;
}

double ContentDamper::contentY() const {
    auto* content = content_.get();
    if (auto* element = dynamic_cast<BoundedSprite*>(content))
        return element->y();
    return content != nullptr ? content->DisplayObject::y() : 0;
}

void ContentDamper::placeContentX(double x) {
    auto* content = content_.get();
    if (auto* element = dynamic_cast<BoundedSprite*>(content)) {
        element->setX(x);
    } else if (content != nullptr) {
        content->DisplayObject::setX(x);
    }
}

void ContentDamper::placeContentY(double y) {
    auto* content = content_.get();
    if (auto* element = dynamic_cast<BoundedSprite*>(content)) {
        element->setY(y);
    } else if (content != nullptr) {
        content->DisplayObject::setY(y);
    }
}

void ContentDamper::sendRolling() {
    if (auto* target = target_.get())
        target->sendEvent(events::ElementEventType::ROLLING, false, content_.get());
}

double ContentDamper::boundX(double wanted) {
    return bound(Axis::X, wanted);
}

double ContentDamper::boundY(double wanted) {
    return bound(Axis::Y, wanted);
}

// For a viewport 300 wide and unscaled content ending at 500, the limit is -200: -250 becomes -200
// and 20 becomes 0, both with the flag set, while -50 passes with it cleared. Exactly -200 or 0
// also passes as unclamped. Content that fits is held at 0 with the flag set.
double ContentDamper::bound(Axis axis, double wanted) {
    const bool horizontal = axis == Axis::X;
    bool& bounding = horizontal ? boundingX_ : boundingY_;
    bounding = true;
    if (wanted > 0)
        return 0;
    auto* content = content_.get();
    if (content == nullptr)
        return 0;
    auto* target = target_.get();
    const double viewport = target == nullptr ? 0 : horizontal ? target->width() : target->height();
    // The bounds are in the content's own coordinates, so the scale converts them for the
    // viewport: an edge at 500 with scale 0.5 lies at 250.
    const double farEdge = horizontal ? contentBounds().right() * content->scaleX()
                                      : contentBounds().bottom() * content->scaleY();
    const double limit = viewport - farEdge;
    if (limit < 0) {
        if (wanted < limit)
            return limit;
        bounding = false;
        return wanted;
    }
    return 0;
}

void ContentDamper::startDamping() {
    if (damping_)
        return;
    auto* target = target_.get();
    if (target == nullptr)
        return;
    damping_ = true;
    target->addEventListener(Event::ENTER_FRAME, this, &ContentDamper::onDampFrame);
}

void ContentDamper::stopDamping() {
    if (!damping_)
        return;
    damping_ = false;
    if (auto* target = target_.get())
        target->removeEventListener(Event::ENTER_FRAME, this, &ContentDamper::onDampFrame);
}

void ContentDamper::onDampFrame(Event&) {
    dampStep();
}

void ContentDamper::dampStep() {
    auto* content = content_.get();
    if (content == nullptr) {
        stopDamping();
        return;
    }
    bool slow = false;
    if (rollsX()) {
        // Friction applies before the move: a velocity of 20 moves the content by 19 in the first
        // frame and by 18.05 in the second.
        velocity_.x *= FRICTION;
        if (velocity_.x > -STOP_SPEED && velocity_.x < STOP_SPEED)
            slow = true;
        placeContentX(boundX(contentX() + velocity_.x));
    }
    if (rollsY()) {
        velocity_.y *= FRICTION;
        if (velocity_.y > -STOP_SPEED && velocity_.y < STOP_SPEED)
            slow = true;
        placeContentY(boundY(contentY() + velocity_.y));
    }
    // The last position is already placed, and the notification still goes out after the stop, so
    // its listeners find damping() false.
    if (slow || boundingX_ || boundingY_)
        stopDamping();
    sendRolling();
}

}  // namespace orvex::ui::effects::roller
