/*
 * Keeps position and size as expressions and turns them into numbers against the parent. Loading
 * parses the text, reads the result through the getter and writes it back through the setter. A
 * setter without content re-lays the children, which read and write their own values in the same
 * way, so a size change travels down the tree. Reading has to come before writing, because the
 * setters use the value of the last evaluation for a ratio.
 */
#include "orvex/ui/elements/element/BoundedSprite.h"

#include "orvex/ui/elements/property/PropertyName.h"
#include "orvex/ui/elements/property/PropertyValue.h"

namespace orvex::ui::elements::element {

using platform::display::DisplayObject;
using property::NumberProperty;
using property::PropertyName;
using property::PropertyValue;

BoundedSprite::BoundedSprite() {
    signProperty(PropertyName::X, this, &BoundedSprite::loadX);
    signProperty(PropertyName::Y, this, &BoundedSprite::loadY);
    signProperty(PropertyName::WIDTH, this, &BoundedSprite::loadWidth);
    signProperty(PropertyName::HEIGHT, this, &BoundedSprite::loadHeight);
}

namespace {

enum class Axis { Across, Down };

// The parent's width (across) or height (down), as a ratio of a child reads it.
double referenceLength(const DisplayObject* parent, Axis axis) {
    if (!parent)
        return 0;
    const bool across = axis == Axis::Across;
    // Elements are tested first because their width() and height() follow the expressions, while
    // the fallback below measures display bounds. With no parent the length is 0.
    if (auto* element = dynamic_cast<const BoundedSprite*>(parent))
        return across ? element->width() : element->height();
    if (auto* root = dynamic_cast<const platform::display::Stage*>(parent))
        return across ? root->stageWidth() : root->stageHeight();
    return across ? parent->DisplayObject::width() : parent->DisplayObject::height();
}

// Re-applies each child element, last child first; `reapply` may remove children.
template <class Reapply>
void relayChildren(BoundedSprite& parent, Reapply reapply) {
    // Counting down keeps the indexes of unvisited children valid when the visited one is removed.
    // The check inside covers larger losses: if handling index 4 of five children removes three,
    // indexes 3 and 2 are skipped and 1 comes next.
    for (int i = parent.numChildren() - 1; i >= 0; --i) {
        if (i >= parent.numChildren())
            continue;
        if (auto* child = dynamic_cast<BoundedSprite*>(parent.getChildAt(i)))
            reapply(*child);
    }
}

}  // namespace

double BoundedSprite::parentWidth() const {
    return referenceLength(parent(), Axis::Across);
}

double BoundedSprite::parentHeight() const {
    return referenceLength(parent(), Axis::Down);
}

double BoundedSprite::x() const {
    return x_.isRatio() ? x_.evaluate(parentWidth()) : x_.value();
}

void BoundedSprite::setX(double v) {
    // A ratio keeps its expression and ignores v; the line below then places the element at the
    // number last evaluated.
    if (!x_.isRatio())
        x_.setValue(v);
    DisplayObject::setX(x_.value());
}

double BoundedSprite::y() const {
    return y_.isRatio() ? y_.evaluate(parentHeight()) : y_.value();
}

void BoundedSprite::setY(double v) {
    if (!y_.isRatio())
        y_.setValue(v);
    DisplayObject::setY(y_.value());
}

double BoundedSprite::width() const {
    if (width_.isRatio())
        return width_.evaluate(parentWidth());
    // An empty width takes the content's size; without content it falls through to the stored
    // value.
    if (width_.none())
        if (auto* c = content())
            return c->width();
    return width_.value();
}

void BoundedSprite::setWidth(double v) {
    if (!width_.isRatio())
        width_.setValue(v);
    // Content is scaled to the new width in place of a child re-lay; only an element without
    // content passes the change on to its children.
    if (content()) {
        stretchContentWidth(width_.value());
    } else {
        updateChildrenWidth();
    }
}

double BoundedSprite::height() const {
    if (height_.isRatio())
        return height_.evaluate(parentHeight());
    // Unlike width(), an empty height without content is measured from what the element holds.
    if (height_.none()) {
        if (auto* c = content())
            return c->height();
        return localBounds().height;
    }
    return height_.value();
}

void BoundedSprite::setHeight(double v) {
    if (!height_.isRatio())
        height_.setValue(v);
    if (content()) {
        stretchContentHeight(height_.value());
    } else {
        updateChildrenHeight();
    }
}

void BoundedSprite::stretchContentWidth(double width) {
    // The qualified call sets the display object's own width, so no size expression takes part.
    if (auto* c = content())
        c->DisplayObject::setWidth(width);
}

void BoundedSprite::stretchContentHeight(double height) {
    if (auto* c = content())
        c->DisplayObject::setHeight(height);
}

void BoundedSprite::updateChildrenWidth() {
    // Reading evaluates a ratio against the new parent width and writing applies it: when the
    // parent grows from 800 to 1000, a child at "50%-20" moves from 380 to 480. The setters are
    // virtual, so derived levels such as the clipping one refresh too.
    relayChildren(*this, [](BoundedSprite& child) {
        child.setX(child.x());
        child.setWidth(child.width());
    });
}

void BoundedSprite::updateChildrenHeight() {
    relayChildren(*this, [](BoundedSprite& child) {
        child.setY(child.y());
        child.setHeight(child.height());
    });
}

void BoundedSprite::loadX(const std::string& text) {
    // Replaces the old expression, even a ratio, before the value is read. A ratio loaded while
    // there is no parent is evaluated against 0 and needs a later re-lay.
    x_ = NumberProperty::read(text);
    setX(x());
}

void BoundedSprite::loadY(const std::string& text) {
    y_ = NumberProperty::read(text);
    setY(y());
}

void BoundedSprite::loadWidth(const std::string& text) {
    width_ = NumberProperty::read(text);
    setWidth(width());
}

void BoundedSprite::loadHeight(const std::string& text) {
    height_ = NumberProperty::read(text);
    setHeight(height());
}

void BoundedSprite::setProperty(std::string_view name, const std::string& value) {
    DataBindedSprite::setProperty(name, value);
    // Names without a signed handler stop here. This level signs the four geometry names but not
    // visible, so visible acts only where a handler for it has been signed.
    if (!hasPropertyHandler(name))
        return;
    if (name == PropertyName::X) {
        loadX(value);
    } else if (name == PropertyName::Y) {
        loadY(value);
    } else if (name == PropertyName::WIDTH) {
        loadWidth(value);
    } else if (name == PropertyName::HEIGHT) {
        loadHeight(value);
    } else if (name == PropertyName::VISIBLE) {
        setVisible(value == PropertyValue::TRUE);
    }
}

}  // namespace orvex::ui::elements::element
