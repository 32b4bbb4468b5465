/*
 * Fits the design stage into the window by one factor for both axes. The stage attribute supplies
 * the design size; beforeChildren and each later stage resize run rescale, which computes the
 * factor and passes it to both setters. These change the display scale, store the logical size and
 * re-lay the children, so the design size must be known before the children are made.
 */
#include "orvex/ui/elements/document/Document.h"

#include <algorithm>
#include <cmath>

#include "orvex/core/Value.h"
#include "orvex/events/EventTarget.h"
#include "orvex/ui/elements/property/PropertyName.h"

namespace orvex::ui::elements::document {

using property::PropertyName;

Document::Document() {
    signProperty(PropertyName::STAGE, this, &Document::applyStage);
    // The geometry attributes must be present but do not place the document.
    for (auto name : {PropertyName::X, PropertyName::Y, PropertyName::WIDTH, PropertyName::HEIGHT})
        signProperty(name, [](const std::string&) {});
    onAddedToStage(this, &Document::addedToStage);
    onBeforCreateChildren(this, &Document::beforeChildren);
}

void Document::applyStage(const std::string& value) {
    // "1600,900" splits into 1600 and 900. Without a comma the whole text is the width and the
    // height is 0, which makes computeScale return 1.
    std::size_t comma = value.find(',');
    std::string_view text = value;
    designWidth_ = core::Value::parseNumber(text.substr(0, comma));
    designHeight_ = comma == std::string::npos ? 0 : core::Value::parseNumber(text.substr(comma + 1));
}

void Document::setProperty(std::string_view name, const std::string& value) {
    // Skips the element levels, whose setProperty would evaluate the text and pass the resulting
    // length to setWidth or setHeight, where it would be taken for a scale factor.
    if (name == PropertyName::X || name == PropertyName::Y || name == PropertyName::WIDTH ||
        name == PropertyName::HEIGHT) {
        PropertedSprite::setProperty(name, value);
        return;
    }
    Element::setProperty(name, value);
}

double Document::windowWidth() const {
    auto* root = stageReference() ? stageReference() : stage();
    return root ? root->stageWidth() : 0;
}

double Document::windowHeight() const {
    auto* root = stageReference() ? stageReference() : stage();
    return root ? root->stageHeight() : 0;
}

double Document::computeScale() const {
    double w = windowWidth(), h = windowHeight();
    // The negated tests reject NaN as well as zero and negative sizes, so the divisions below have
    // usable operands.
    if (!(w > 0) || !(h > 0) || !(designWidth_ > 0) || !(designHeight_ > 0))
        return 1;
    // The larger ratio keeps the whole design visible: 1600x900 in 1280x800 gives 1.25 and 1.125,
    // so 1.25 is used.
    return std::max(designWidth_ / w, designHeight_ / h);
}

void Document::setWidth(double s) {
    if (!(s > 0) || !std::isfinite(s))
        return;
    DisplayObject::setScaleX(1 / s);
    double w = windowWidth();
    // Continuing that example, 1280 * 1.25 is 1600 and, in setHeight, 800 * 1.25 is 1000. A window
    // without a size falls back to the design size.
    logicalWidth_ = w > 0 ? w * s : designWidth_;
    updateChildrenWidth();
}

void Document::setHeight(double s) {
    if (!(s > 0) || !std::isfinite(s))
        return;
    DisplayObject::setScaleY(1 / s);
    double h = windowHeight();
    logicalHeight_ = h > 0 ? h * s : designHeight_;
    updateChildrenHeight();
}

void Document::rescale() {
    double s = computeScale();
    setWidth(s);
    setHeight(s);
}

void Document::addedToStage(events::OVEvent&) {
    attachEvent(platform::display::ResizeEvent::RESIZE, this, &Document::windowResized,
                events::EventTarget::STAGE);
}

void Document::beforeChildren(events::OVEvent&) {
    rescale();
}

void Document::windowResized(platform::display::ResizeEvent&) {
    rescale();
}

}  // namespace orvex::ui::elements::document
