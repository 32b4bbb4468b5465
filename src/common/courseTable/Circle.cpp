/*
 * Computes a course's progress from its studied, total and planned seconds and writes it into the
 * ring's template as a frame, a percentage and a line of hours. The static functions do the
 * arithmetic on plain numbers; format() reads the record and fills whichever named nodes it finds.
 */
#include "common/courseTable/Circle.h"

#include <algorithm>
#include <cmath>

#include "common/courseTable/CourseFields.h"
#include "common/courseTable/TemplateNode.h"

namespace common::courseTable {

namespace {

// Non-finite values give 0, and the clamp keeps the cast within the range of long long.
long long truncated(double value) {
    if (!std::isfinite(value))
        return 0;
    return static_cast<long long>(std::trunc(std::clamp(value, -9.0e18, 9.0e18)));
}

}  // namespace

Circle::Circle() {
    onFormatTemplate(this, &Circle::format);
}

long long Circle::frameOf(double studied, double total) {
    // Negated so that a NaN total takes this branch as well as zero and negative ones.
    if (!(total > 0))
        return 1;
    // With 1000 s studied of 1000 s total, 100000 / 6250 = 16, so frame 17, while percentOf()
    // gives 40.
    return truncated(100 * studied / (total * TARGET * TARGET)) + 1;
}

long long Circle::percentOf(double studied, double total) {
    if (!(total > 0))
        return 0;
    return truncated(100 * studied / (total * TARGET));
}

std::string Circle::gotoOf(double studied, double total) {
    return "1," + std::to_string(frameOf(studied, total));
}

std::string Circle::ratioText(double studied, double total) {
    return std::to_string(percentOf(studied, total)) + "%";
}

// Whole hours only: 5400 s studied reads 1, and 7200 s planned reads 7200 * 2.5 / 3600 = 5.
std::string Circle::timeHtml(double studied, double planned) {
    return "已学习<font size=\"20\"><font color=\"#f57e20\"> " + std::to_string(truncated(studied / 3600)) +
           "</font>/" + std::to_string(truncated(planned * TARGET / 3600)) + "</font> 小时";
}

void Circle::format(orvex::events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    auto record = event.dataB.json();
    if (!node || !record)
        return;
    const double studied = CourseFields::number(*record, CourseFields::COURSE_STUDYED_TIME);
    const double total = CourseFields::number(*record, CourseFields::COURSE_TOTAL_TIME);
    const double planned = CourseFields::number(*record, CourseFields::PLAN_TIME);
    if (auto circle = TemplateNode::findNamed(node, "circle"))
        TemplateNode::set(circle, "goto", gotoOf(studied, total));
    if (auto ratio = TemplateNode::findNamed(node, "ratio"))
        TemplateNode::set(ratio, "text", ratioText(studied, total));
    if (auto time = TemplateNode::findNamed(node, "time"))
        TemplateNode::set(time, "html", timeHtml(studied, planned));
}

}  // namespace common::courseTable
