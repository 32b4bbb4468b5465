/*
 * Wraps an editable single-line field whose initial text doubles as a hint. The field is created
 * when the element reaches the stage, so attribute handlers store what they read and touch the
 * field if it already exists. Focus drives the rest: gaining it removes the hint and turns masking
 * on, losing it brings the hint back into an empty field. getText hides the hint from callers by
 * comparing the field's text with hint_.
 */
#include "orvex/ui/elements/text/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "orvex/ui/elements/property/PropertyName.h"
#include "orvex/ui/elements/property/PropertyValue.h"

namespace orvex::ui::elements::text {

using platform::display::FocusEvent;
using platform::text::TextField;
using property::PropertyName;
using property::PropertyValue;

Text::Text() {
    signProperty(PropertyName::ALIGN, this, &Text::applyAlign);
    signProperty(PropertyName::TEXT, this, &Text::applyText);
    signProperty(PropertyName::PASSWORD, this, &Text::applyPassword);
    signProperty(PropertyName::LENGTH, this, &Text::applyLength);
    onAddedToStage(this, &Text::createField);
    onAfterCreateChildren(this, &Text::childrenCreated);
}

void Text::createField(events::OVEvent&) {
    // The element can be added to the stage more than once; the field and its focus listeners are
    // made the first time.
    if (hasField())
        return;
    auto field = std::make_unique<TextField>();
    field->setEditable(true);
    field->setSelectable(true);
    field->setMultiline(false);
    field->setAutoSize(false);
    // Ownership moves to the element, so the listeners are attached through the pointer adoptField
    // returns.
    auto* raw = adoptField(std::move(field));
    attachEvent(FocusEvent::FOCUS_IN, this, &Text::focusIn, raw);
    attachEvent(FocusEvent::FOCUS_OUT, this, &Text::focusOut, raw);
}

void Text::childrenCreated(events::OVEvent&) {
    if (auto* input = field())
        input->setBoxSize(width(), height());
    applyFormat();
}

void Text::colorRead() {
    if (auto* input = field()) {
        // Works on a copy of the default format and replaces the color, leaving its other settings
        // as they were.
        auto typed = input->defaultTextFormat();
        typed.color = format().color;
        input->setDefaultTextFormat(typed);
    }
}

void Text::applyAlign(const std::string& value) {
    // An unrecognized alignment keeps the previous one.
    if (auto align = readAlign(value))
        editableFormat().align = *align;
}

void Text::applyText(const std::string& value) {
    hint_ = value;
    if (auto* input = field())
        input->setText(value);
}

void Text::applyPassword(const std::string& value) {
    // Not masked yet: the hint must stay readable until the user types.
    passworded_ = value == PropertyValue::TRUE;
}

void Text::applyLength(const std::string& value) {
    const double length = core::Value::parseNumber(value);
    // The cap comes before the cast because converting an out-of-range double to int is undefined:
    // 3000000000 becomes 2147483647, 12.7 becomes 12, and NaN, infinity, zero or less give 0.
    maxChars_ = std::isfinite(length) && length > 0
                    ? int(std::min(length, double(std::numeric_limits<int>::max())))
                    : 0;
    if (auto* input = field())
        input->setMaxChars(maxChars_);
}

std::string Text::getText() const {
    auto* input = field();
    if (input == nullptr)
        return {};
    if (hint_ && input->text() == *hint_)
        return {};
    return input->text();
}

void Text::focusIn(FocusEvent&) {
    auto* input = field();
    if (input == nullptr)
        return;
    // Text the user typed earlier differs from the hint and survives a new focus.
    if (hint_ && input->text() == *hint_)
        input->setText("");
    if (passworded_)
        input->setDisplayAsPassword(true);
}

void Text::focusOut(FocusEvent&) {
    auto* input = field();
    if (input == nullptr)
        return;
    // Must precede the masking below, which compares the field with the hint.
    if (hint_ && input->text().empty())
        input->setText(*hint_);
    // With the hint "Code", an empty field has just become "Code" and stays readable, while a
    // typed "1234" is masked; without a hint masking stays on.
    if (passworded_)
        input->setDisplayAsPassword(!hint_ || input->text() != *hint_);
}

}  // namespace orvex::ui::elements::text
