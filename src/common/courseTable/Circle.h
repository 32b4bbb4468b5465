#pragma once
// The study-progress ring of a card (template "common.courseTable.Circle"); its
// creation data is the course record. With S = CourseStudyedTime, T =
// CourseTotalTime and P = PlanTime (seconds), set while it is formatted:
//
//   picture "circle" .. goto "1,N", N = int(100 S / (T 2.5 2.5)) + 1: one frame per
//                       2.5 points of the percentage (0 % frame 1, 100 % frame 41;
//                       the picture clamps frames past its last)
//   label "ratio" ..... int(100 S / (T 2.5)) "%": the target is 2.5 times the videos'
//                       length, so watching everything once reads 40%
//   label "time" ...... studied hours of planned hours (the plan counts 2.5 times too)
//
// Integer parts truncate toward zero. A course without video length (T = 0, never
// listed by the catalogue) reads 0% at frame 1 rather than dividing by zero.

#include <string>

#include "orvex/ui/elements/element/Element.h"

namespace common::courseTable {

class Circle : public orvex::ui::elements::element::Element {
public:
    static constexpr double TARGET = 2.5;

    Circle();

    static long long frameOf(double studied, double total);
    static long long percentOf(double studied, double total);
    // "1,N"
    static std::string gotoOf(double studied, double total);
    // "N%"
    static std::string ratioText(double studied, double total);
    static std::string timeHtml(double studied, double planned);

private:
    void format(orvex::events::OVEvent& event);
};

}  // namespace common::courseTable
