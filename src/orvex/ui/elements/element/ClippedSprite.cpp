/*
 * Keeps a clip rectangle in step with the element's size. The clipping attribute merely creates an
 * empty rectangle; the size setters let the base level apply the size first, then copy the result
 * into it and set it as the clip.
 */
#include "orvex/ui/elements/element/ClippedSprite.h"

#include <cmath>

#include "orvex/ui/elements/property/PropertyName.h"

namespace orvex::ui::elements::element {

namespace {
double wholePart(double v) {
    // Cuts toward zero, so 99.8 gives 99; NaN and infinities give 0.
    return std::isfinite(v) ? std::trunc(v) : 0;
}
}  // namespace

ClippedSprite::ClippedSprite() {
    signProperty(property::PropertyName::CLIPPING, this, &ClippedSprite::applyClipping);
}

void ClippedSprite::applyClipping(const std::string&) {
    if (!clipping_)
        clipping_ = platform::display::Rect{};
}

void ClippedSprite::setWidth(double v) {
    BoundedSprite::setWidth(v);
    if (!clipping_)
        return;
    clipping_->width = wholePart(width());
    setClipRect(clipping_);
}

void ClippedSprite::setHeight(double v) {
    BoundedSprite::setHeight(v);
    if (!clipping_)
        return;
    clipping_->height = wholePart(height());
    setClipRect(clipping_);
}

}  // namespace orvex::ui::elements::element
