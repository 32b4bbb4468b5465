#pragma once
// The star rating of a card: for CourseStar n from 0 to 5 (of the record, its
// creation data), five pictures at x 0, 30, 60, 90, 120: the first n filled, the
// rest empty. Any other value shows no star at all.

#include <string_view>

#include "orvex/ui/elements/element/Element.h"

namespace common::courseTable {

class Star : public orvex::ui::elements::element::Element {
public:
    static constexpr int STARS = 5;
    static constexpr int PITCH = 30;
    static constexpr std::string_view FILLED = "material.course.start.Start1";
    static constexpr std::string_view EMPTY = "material.course.start.Start2";

    Star();

    // How many filled stars a rating shows; -1 when it shows no star at all.
    static int filledOf(double rating);

private:
    void format(orvex::events::OVEvent& event);
};

}  // namespace common::courseTable
