/*
 * Keeps one text field placed against the element's origin according to the chosen alignments. The
 * constructor binds template attributes and life-cycle events to handlers, which adjust the
 * template, create the field and, once the children exist, apply the format and box. Changes of
 * text, size or alignment end in anchor, which measures the field and moves it. The format itself
 * lives in the base class, whose fieldResized hook leads back to anchor.
 */
#include "orvex/ui/elements/label/Label.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "orvex/ui/elements/label/TextFormatVAlign.h"
#include "orvex/ui/elements/property/PropertyName.h"
#include "orvex/ui/elements/property/PropertyValue.h"
#include "platform/system/Trace.h"

namespace orvex::ui::elements::label {

using platform::text::TextField;
using property::PropertyName;
using property::PropertyValue;

Label::Label() {
    // Text shows; the pointer goes to whatever lies beneath.
    setMouseEnabled(false);
    setMouseChildren(false);
    signProperty(PropertyName::ALIGN, this, &Label::applyAlign);
    signProperty(PropertyName::VALIGN, this, &Label::applyVAlign);
    signProperty(PropertyName::MULTILINE, this, &Label::applyMultiline);
    signProperty(PropertyName::TEXT, this, &Label::applyText);
    signProperty(PropertyName::HTML, this, &Label::applyHtml);
    onAddedToStage(this, &Label::createField);
    onFormatTemplate(this, &Label::formatTemplate);
    onAfterCreateChildren(this, &Label::childrenCreated);
}

// The result is added to the anchor point, so it is zero or negative: a width of 101 gives 0 for
// left, -50 for center and -101 for right. Truncation keeps half of an odd width a whole number.
double Label::offsetOf(Align align, double width) {
    switch (align) {
        case Align::Left:
            return 0;
        case Align::Center:
            return -std::trunc(width / 2);
        case Align::Right:
            return -width;
    }
    return 0;
}

double Label::offsetOf(VAlign valign, double height) {
    switch (valign) {
        case VAlign::Top:
            return 0;
        case VAlign::Middle:
            return -std::trunc(height / 2);
        case VAlign::Bottom:
            return -height;
    }
    return 0;
}

void Label::createField(events::OVEvent&) {
    // Joining the stage again must not replace the field and lose its text, so an existing one is
    // kept.
    if (hasField())
        return;
    auto field = std::make_unique<TextField>();
    field->setSelectable(false);
    field->setEditable(false);
    field->setMultiline(false);
    field->setAutoSize(true);
    adoptField(std::move(field));
}

void Label::formatTemplate(events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    // pugixml gives an empty string for a missing attribute, so a node without multiline counts as
    // single-line and has its width and height blanked. Absent attributes are not added.
    if (!node || std::string_view(node.attribute("multiline").value()) == PropertyValue::TRUE)
        return;
    for (const char* name : {"width", "height"})
        if (auto attribute = node.attribute(name))
            attribute.set_value("");
}

void Label::childrenCreated(events::OVEvent&) {
    // The order matters: the format can change the text's extent and the box sets it, so anchor
    // has to measure last.
    applyFormat();
    if (auto* text = field(); text && multiline_)
        text->setBoxSize(width(), height());
    anchor();
}

void Label::applyAlign(const std::string& value) {
    // An unknown word yields no value, so the previous alignment stays in force.
    if (auto align = readAlign(value))
        align_ = *align;
    anchor();
}

void Label::applyVAlign(const std::string& value) {
    if (value == TextFormatVAlign::TOP) {
        valign_ = VAlign::Top;
    } else if (value == TextFormatVAlign::MIDDLE) {
        valign_ = VAlign::Middle;
    } else if (value == TextFormatVAlign::BOTTOM) {
        valign_ = VAlign::Bottom;
    } else {
        platform::system::trace("\"" + value + "\" is not a valid value for \"valign\" in Lable.");
    }
    anchor();
}

void Label::applyMultiline(const std::string& value) {
    // The flag is stored even without a field, because childrenCreated and boxFollowsElement read
    // it later.
    multiline_ = value == PropertyValue::TRUE;
    auto* text = field();
    if (text == nullptr)
        return;
    text->setMultiline(multiline_);
    // Auto-sizing goes off before the element's box is set, since otherwise both would decide the
    // field's size.
    text->setAutoSize(!multiline_);
    if (multiline_)
        text->setBoxSize(width(), height());
    anchor();
}

void Label::applyText(const std::string& value) {
    setText(value);
}

void Label::applyHtml(const std::string& value) {
    setHtml(value);
}

std::string Label::getText() const {
    auto* text = field();
    return text != nullptr ? text->text() : std::string();
}

std::string Label::wrapHtml(const std::string& html) const {
    char color[8];
    // The mask limits the number to six digits, which fit the buffer together with the terminating
    // zero; 0xFF becomes "0000ff".
    std::snprintf(color, sizeof color, "%06x", unsigned(getColor() & 0xFFFFFF));
    std::string out = "<font color=\"#";
    out += color;
    out += '"';
    if (format().size)
        out += " size=\"" + core::Value::formatNumber(*format().size) + '"';
    if (format().face)
        out += " face=\"" + *format().face + '"';
    out += '>';
    out += html;
    out += "</font>";
    return out;
}

bool Label::setHtml(const std::string& html) {
    auto* text = field();
    if (text == nullptr)
        return false;
    text->setHtmlText(wrapHtml(html));
    anchor();
    return true;
}

std::string Label::getHtml() const {
    auto* text = field();
    return text != nullptr ? text->htmlText() : std::string();
}

void Label::setColor(std::uint32_t color) {
    color &= 0xFFFFFF;
    // An unset colour is not the same as black here: getColor reports 0 for both, yet setColor(0)
    // on an unset format still stores and applies it.
    if (format().color && *format().color == color)
        return;
    editableFormat().color = color;
    applyFormat();
}

void Label::anchor() {
    auto* text = field();
    if (text == nullptr)
        return;
    // The position is computed afresh from the current size, not added to the old one, so repeated
    // calls do not accumulate.
    text->setPosition(offsetOf(align_, text->width()), offsetOf(valign_, text->height()));
}

}  // namespace orvex::ui::elements::label
