#pragma once
// The parsed value of a geometry attribute (x, y, width, height):
//
//   ""          number, value 0, none
//   "652"       number 652 ("-900", " 0 "; not a number: NaN)
//   "50%"       ratio 0.5, shift 0          (an empty text before "%" reads as 0)
//   "50%-20"    ratio 0.5, shift -20        ("100%-30", "50%+480")
//
// Evaluated against a reference length R (the parent's width for x and width,
// its height for y and height): a ratio gives ratio * R + shift, a number its
// value.

#include <string>
#include <string_view>

namespace orvex::ui::elements::property {

class NumberProperty {
public:
    static constexpr int TYPE_RATIO = 0;
    static constexpr int TYPE_NUMBER = 1;

    NumberProperty() = default;
    static NumberProperty read(std::string_view text);

    int type() const { return type_; }
    bool isRatio() const { return type_ == TYPE_RATIO; }
    const std::string& text() const { return text_; }
    double ratio() const { return ratio_; }
    double shift() const { return shift_; }
    bool none() const { return none_; }

    // The last evaluated or assigned value.
    double value() const { return value_; }
    void setValue(double value) { value_ = value; }
    // Ratio type: ratio * reference + shift, kept as the value; number type: the value.
    double evaluate(double reference);

private:
    int type_ = TYPE_NUMBER;
    std::string text_;
    double ratio_ = 0;
    double shift_ = 0;
    double value_ = 0;
    bool none_ = true;
};

}  // namespace orvex::ui::elements::property
