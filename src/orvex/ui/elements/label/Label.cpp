#include "orvex/ui/elements/label/Label.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
    signProperty(PropertyName::FONT, this, &Label::applyFont);
    signProperty(PropertyName::SIZE, this, &Label::applySize);
    signProperty(PropertyName::COLOR, this, &Label::applyColor);
    signProperty(PropertyName::ALIGN, this, &Label::applyAlign);
    signProperty(PropertyName::VALIGN, this, &Label::applyVAlign);
    signProperty(PropertyName::MULTILINE, this, &Label::applyMultiline);
    signProperty(PropertyName::TEXT, this, &Label::applyText);
    signProperty(PropertyName::HTML, this, &Label::applyHtml);
    onAddedToStage(this, &Label::createField);
    onFormatTemplate(this, &Label::formatTemplate);
    onAfterCreateChildren(this, &Label::childrenCreated);
}

std::uint32_t Label::readColor(std::string_view text) {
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
        color = (color << 4) | std::uint32_t(digit);
    }
    return color & 0xFFFFFF;
}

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
    if (field_)
        return;
    auto field = std::make_unique<TextField>();
    field->setSelectable(false);
    field->setEditable(false);
    field->setMultiline(false);
    field->setAutoSize(true);
    field_ = setContent(std::move(field));
}

void Label::formatTemplate(events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    if (!node || std::string_view(node.attribute("multiline").value()) == PropertyValue::TRUE)
        return;
    for (const char* name : {"width", "height"})
        if (auto attribute = node.attribute(name))
            attribute.set_value("");
}

void Label::childrenCreated(events::OVEvent&) {
    applyFormat();
    if (auto* field = field_.get(); field && multiline_)
        field->setBoxSize(width(), height());
    anchor();
}

void Label::applyFont(const std::string& value) {
    format_.face = value;
    anchor();
}

void Label::applySize(const std::string& value) {
    const double size = core::Value::parseNumber(value);
    if (std::isfinite(size) && size > 0)
        format_.size = size;
    anchor();
}

void Label::applyColor(const std::string& value) {
    format_.color = readColor(value);
}

void Label::applyAlign(const std::string& value) {
    if (value == "left") {
        align_ = Align::Left;
    } else if (value == "center") {
        align_ = Align::Center;
    } else if (value == "right") {
        align_ = Align::Right;
    } else {
        platform::system::trace("\"" + value + "\" is not a valid value for \"align\" in Lable.");
    }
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
    multiline_ = value == PropertyValue::TRUE;
    auto* field = field_.get();
    if (field == nullptr)
        return;
    field->setMultiline(multiline_);
    field->setAutoSize(!multiline_);
    if (multiline_)
        field->setBoxSize(width(), height());
    anchor();
}

void Label::applyText(const std::string& value) {
    setText(value);
}

void Label::applyHtml(const std::string& value) {
    setHtml(value);
}

void Label::stretchContentWidth(double width) {
    if (auto* field = field_.get(); field && multiline_)
        field->setBoxSize(width, field->boxHeight());
}

void Label::stretchContentHeight(double height) {
    if (auto* field = field_.get(); field && multiline_)
        field->setBoxSize(field->boxWidth(), height);
}

bool Label::setText(const std::optional<std::string>& text) {
    auto* field = field_.get();
    if (!text || field == nullptr)
        return false;
    field->setText(*text);
    anchor();
    return true;
}

std::string Label::getText() const {
    auto* field = field_.get();
    return field != nullptr ? field->text() : std::string();
}

std::string Label::wrapHtml(const std::string& html) const {
    char color[8];
    std::snprintf(color, sizeof color, "%06x", unsigned(getColor() & 0xFFFFFF));
    std::string out = "<font color=\"#";
    out += color;
    out += '"';
    if (format_.size)
        out += " size=\"" + core::Value::formatNumber(*format_.size) + '"';
    if (format_.face)
        out += " face=\"" + *format_.face + '"';
    out += '>';
    out += html;
    out += "</font>";
    return out;
}

bool Label::setHtml(const std::string& html) {
    auto* field = field_.get();
    if (field == nullptr)
        return false;
    field->setHtmlText(wrapHtml(html));
    anchor();
    return true;
}

std::string Label::getHtml() const {
    auto* field = field_.get();
    return field != nullptr ? field->htmlText() : std::string();
}

void Label::setColor(std::uint32_t color) {
    color &= 0xFFFFFF;
    if (format_.color && *format_.color == color)
        return;
    format_.color = color;
    applyFormat();
}

void Label::setProperty(std::string_view name, const std::string& value) {
    Element::setProperty(name, value);
    if (!hasPropertyHandler(name))
        return;
    if (name == PropertyName::SIZE) {
        applySize(value);
        applyFormat();
        anchor();
    } else if (name == PropertyName::COLOR) {
        applyColor(value);
        applyFormat();
    }
}

void Label::applyFormat() {
    auto* field = field_.get();
    if (field == nullptr)
        return;
    field->setDefaultTextFormat(format_);
    field->setTextFormat(format_);
}

void Label::anchor() {
    auto* field = field_.get();
    if (field == nullptr)
        return;
    field->setPosition(offsetOf(align_, field->width()), offsetOf(valign_, field->height()));
}

}  // namespace orvex::ui::elements::label
