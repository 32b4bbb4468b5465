/*
 * Turns the rating in the course record into picture tags, added to the template node while it is
 * formatted. Without a node, a record or a valid rating nothing is appended.
 */
#include "common/courseTable/Star.h"

#include <cmath>
#include <string>

#include "common/courseTable/CourseFields.h"
#include "common/courseTable/TemplateNode.h"

namespace common::courseTable {

Star::Star() {
    onFormatTemplate(this, &Star::format);
}

int Star::filledOf(double rating) {
    // A rating is a whole number of stars; a fraction is no rating.
    if (!(rating >= 0 && rating <= STARS) || rating != std::trunc(rating))
        return -1;
    // The cast loses nothing, as fractions have been turned away above; NaN has gone too, since it
    // fails the negated range test.
    return int(rating);
}

void Star::format(orvex::events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    auto record = event.dataB.json();
    if (!node || !record)
        return;
    const int filled = filledOf(CourseFields::number(*record, CourseFields::COURSE_STAR));
    if (filled < 0)
        return;
    // A rating of 3 gives filled pictures for i 0 to 2 and empty ones for i 3 and 4.
    for (int i = 0; i < STARS; ++i)
        TemplateNode::append(node, "Picture",
                             {{"x", std::to_string(i * PITCH)},
                              {"y", "0"},
                              {"width", ""},
                              {"height", ""},
                              {"content", i < filled ? FILLED : EMPTY}});
}

}  // namespace common::courseTable
