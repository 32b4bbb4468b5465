#include "orvex/ui/elements/text/Text.h"

#include <cmath>
#include <limits>

#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/property/PropertyName.h"
#include "orvex/ui/elements/property/PropertyValue.h"
#include "platform/system/Trace.h"

namespace orvex::ui::elements::text {

using platform::display::FocusEvent;
using platform::text::TextAlign;
using platform::text::TextField;
using property::PropertyName;
using property::PropertyValue;

Text::Text() {
    signProperty(PropertyName::FONT, this, &Text::applyFont);
    signProperty(PropertyName::SIZE, this, &Text::applySize);
    signProperty(PropertyName::COLOR, this, &Text::applyColor);
    signProperty(PropertyName::ALIGN, this, &Text::applyAlign);
    signProperty(PropertyName::TEXT, this, &Text::applyText);
    signProperty(PropertyName::PASSWORD, this, &Text::applyPassword);
    signProperty(PropertyName::LENGTH, this, &Text::applyLength);
    onAddedToStage(this, &Text::createField);
    onAfterCreateChildren(this, &Text::childrenCreated);
}

void Text::createField(events::OVEvent&) {
    if (field_)
        return;
    auto field = std::make_unique<TextField>();
    field->setEditable(true);
    field->setSelectable(true);
    field->setMultiline(false);
    field->setAutoSize(false);
    auto* raw = setContent(std::move(field));
    field_ = raw;
    attachEvent(FocusEvent::FOCUS_IN, this, &Text::focusIn, raw);
    attachEvent(FocusEvent::FOCUS_OUT, this, &Text::focusOut, raw);
}

void Text::childrenCreated(events::OVEvent&) {
    if (auto* field = field_.get())
        field->setBoxSize(width(), height());
    applyFormat();
}

void Text::applyFont(const std::string& value) {
    format_.face = value;
}

void Text::applySize(const std::string& value) {
    const double size = core::Value::parseNumber(value);
    if (std::isfinite(size) && size > 0)
        format_.size = size;
}

void Text::applyColor(const std::string& value) {
    format_.color = label::Label::readColor(value);
    // Typed text takes the colour at once.
    if (auto* field = field_.get()) {
        auto typed = field->defaultTextFormat();
        typed.color = format_.color;
        field->setDefaultTextFormat(typed);
    }
}

void Text::applyAlign(const std::string& value) {
    if (value == "left") {
        format_.align = TextAlign::Left;
    } else if (value == "center") {
        format_.align = TextAlign::Center;
    } else if (value == "right") {
        format_.align = TextAlign::Right;
    } else {
        platform::system::trace("\"" + value + "\" is not a valid value for \"align\" in Lable.");
    }
}

void Text::applyText(const std::string& value) {
    hint_ = value;
    if (auto* field = field_.get())
        field->setText(value);
}

void Text::applyPassword(const std::string& value) {
    // Not masked yet: the hint must stay readable until the user types.
    passworded_ = value == PropertyValue::TRUE;
}

void Text::applyLength(const std::string& value) {
    const double length = core::Value::parseNumber(value);
    maxChars_ = std::isfinite(length) && length > 0
                    ? int(std::min(length, double(std::numeric_limits<int>::max())))
                    : 0;
    if (auto* field = field_.get())
        field->setMaxChars(maxChars_);
}

void Text::stretchContentWidth(double width) {
    if (auto* field = field_.get())
        field->setBoxSize(width, field->boxHeight());
}

void Text::stretchContentHeight(double height) {
    if (auto* field = field_.get())
        field->setBoxSize(field->boxWidth(), height);
}

std::string Text::getText() const {
    auto* field = field_.get();
    if (field == nullptr)
        return {};
    if (hint_ && field->text() == *hint_)
        return {};
    return field->text();
}

bool Text::setText(const std::optional<std::string>& text) {
    auto* field = field_.get();
    if (!text || field == nullptr)
        return false;
    field->setText(*text);
    return true;
}

void Text::setProperty(std::string_view name, const std::string& value) {
    Element::setProperty(name, value);
    if (!hasPropertyHandler(name))
        return;
    if (name == PropertyName::SIZE) {
        applySize(value);
        applyFormat();
    } else if (name == PropertyName::COLOR) {
        applyColor(value);
        applyFormat();
    }
}

void Text::applyFormat() {
    auto* field = field_.get();
    if (field == nullptr)
        return;
    field->setDefaultTextFormat(format_);
    field->setTextFormat(format_);
}

void Text::focusIn(FocusEvent&) {
    auto* field = field_.get();
    if (field == nullptr)
        return;
    if (hint_ && field->text() == *hint_)
        field->setText("");
    if (passworded_)
        field->setDisplayAsPassword(true);
}

void Text::focusOut(FocusEvent&) {
    auto* field = field_.get();
    if (field == nullptr)
        return;
    if (hint_ && field->text().empty())
        field->setText(*hint_);
    if (passworded_)
        field->setDisplayAsPassword(!hint_ || field->text() != *hint_);
}

}  // namespace orvex::ui::elements::text
