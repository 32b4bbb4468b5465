/*
 * Holds a text format and a weak reference to the field shown in it. Attribute handlers write to
 * the stored format and call a hook, while applyFormat pushes the format onto the field, so
 * attributes can be read before a field exists. Subclasses hand over the field through adoptField
 * and react to changes through the virtual hooks.
 */
#include "orvex/ui/elements/label/TextFieldElement.h"

#include <cmath>
#include <utility>

#include "orvex/ui/elements/property/PropertyName.h"
#include "platform/system/Trace.h"

namespace orvex::ui::elements::label {

using platform::text::TextAlign;
using platform::text::TextField;
using property::PropertyName;

TextFieldElement::TextFieldElement() {
    signProperty(PropertyName::FONT, this, &TextFieldElement::applyFont);
    signProperty(PropertyName::SIZE, this, &TextFieldElement::applySize);
    signProperty(PropertyName::COLOR, this, &TextFieldElement::applyColor);
}

std::uint32_t TextFieldElement::readColor(std::string_view text) {
    // At least one digit must follow the prefix. Fewer than six are accepted, so "0xff" reads as
    // 255.
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return 0;
    std::uint32_t color = 0;
    for (char c : text.substr(2)) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return 0;
        // Each digit moves the earlier ones up four bits: "0x1a" gives 1, then 16 + 10 = 26.
        color = (color << 4) | std::uint32_t(digit);
    }
    return color & 0xFFFFFF;
}

std::optional<TextAlign> TextFieldElement::readAlign(const std::string& value) {
    if (value == "left")
        return TextAlign::Left;
    if (value == "center")
        return TextAlign::Center;
    if (value == "right")
        return TextAlign::Right;
    // The system's own trace text, its spelling included.
    platform::system::trace("\"" + value + "\" is not a valid value for \"align\" in Lable.");
    return std::nullopt;
}

TextField* TextFieldElement::adoptField(std::unique_ptr<TextField> field) {
    // Ownership passes to the element's content; field_ merely observes the field, which is why
    // its users check for null.
    TextField* raw = setContent(std::move(field));
    field_ = raw;
    return raw;
}

void TextFieldElement::applyFont(const std::string& value) {
    format_.face = value;
    fieldResized();
}

void TextFieldElement::applySize(const std::string& value) {
    const double size = core::Value::parseNumber(value);
    // Zero, negative and non-finite results leave the previous size in place.
    if (std::isfinite(size) && size > 0)
        format_.size = size;
    fieldResized();
}

void TextFieldElement::applyColor(const std::string& value) {
    // An unreadable colour is stored as 0 and so replaces the earlier one.
    format_.color = readColor(value);
    colorRead();
}

void TextFieldElement::applyFormat() {
    auto* field = field_.get();
    if (field == nullptr)
        return;
    field->setDefaultTextFormat(format_);
    field->setTextFormat(format_);
}

bool TextFieldElement::setText(const std::optional<std::string>& text) {
    auto* field = field_.get();
    if (!text || field == nullptr)
        return false;
    field->setText(*text);
    fieldResized();
    return true;
}

void TextFieldElement::setProperty(std::string_view name, const std::string& value) {
    Element::setProperty(name, value);
    if (!hasPropertyHandler(name))
        return;
    if (name == PropertyName::SIZE) {
        applySize(value);
        applyFormat();
        // applySize has already called this hook, but before the field had the new format; the
        // second call lets a subclass measure the final size.
        fieldResized();
    } else if (name == PropertyName::COLOR) {
        applyColor(value);
        applyFormat();
    }
}

// The box keeps its height here, and its width in the counterpart below. A single-line label
// answers false to boxFollowsElement, so its field is left to size itself.
void TextFieldElement::stretchContentWidth(double width) {
    if (auto* field = field_.get(); field && boxFollowsElement())
        field->setBoxSize(width, field->boxHeight());
}

void TextFieldElement::stretchContentHeight(double height) {
    if (auto* field = field_.get(); field && boxFollowsElement())
        field->setBoxSize(field->boxWidth(), height);
}

}  // namespace orvex::ui::elements::label
