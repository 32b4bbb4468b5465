/*
 * Splits a geometry text at its first "%" and later turns it into a length for a given reference.
 */
#include "orvex/ui/elements/property/NumberProperty.h"

#include "orvex/core/Value.h"

namespace orvex::ui::elements::property {

NumberProperty NumberProperty::read(std::string_view text) {
    NumberProperty p;
    p.text_ = std::string(text);
    p.none_ = text.empty();
    std::size_t percent = text.find('%');
    if (percent == std::string_view::npos) {
        p.type_ = TYPE_NUMBER;
        p.value_ = text.empty() ? 0 : core::Value::parseNumber(text);
        return p;
    }
    p.type_ = TYPE_RATIO;
    p.ratio_ = core::Value::parseNumber(text.substr(0, percent)) / 100;
    // For "50%-20" the "%" is at 2: ratio 0.5, shift -20, so a reference of 400 evaluates to 180.
    p.shift_ = percent + 1 < text.size() ? core::Value::parseNumber(text.substr(percent + 1)) : 0;
    return p;
}

double NumberProperty::evaluate(double reference) {
    // A ratio overwrites any value set by setValue; a number keeps it.
    if (type_ == TYPE_RATIO)
        value_ = ratio_ * reference + shift_;
    return value_;
}

}  // namespace orvex::ui::elements::property
