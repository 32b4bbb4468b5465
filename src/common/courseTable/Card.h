#pragma once
// One course card (template "common.courseTable.Card", 652 x 367, drawn as a cached
// bitmap); its creation data is the course record, kept whole.
//
//   Formatting ("elm2", on its own copy of the template): the label "name" gets
//   CourseName, the picture "picture" loads CoursePicture as a remote picture, a
//   progress ring (common.courseTable.Circle) is appended at 10, 10 (quiet), the
//   label "number" reads "已上课" WatchTime "次", and the button "study" is appended
//   at the bottom right corner.
//   Opening (a click on the card's background, "ms5", or on "study", "btn3"):
//   "gb2" CourseVersion, "gb3" Grade, "gb4" Subject, "gb10" the record,
//   currentCourseID of the "cfg" record := CourseID, then "pag2" (bubbling) to
//   "theater.Page" with direction 1. No login is needed.

#include <string_view>

#include "common/courseTable/CourseFields.h"
#include "orvex/ui/elements/element/Element.h"

namespace common::courseTable {

class Card : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view THEATER_PAGE = "theater.Page";
    static constexpr std::string_view CIRCLE_TEMPLATE = "common.courseTable.Circle";
    static constexpr std::string_view STUDY_BUTTON = "study";
    static constexpr std::string_view STUDY_PICTURE = "material.course.card.button.Study";

    Card();

    const CourseFields::Record& record() const { return record_; }

    // Stores the course as the one being studied and asks for the theater.
    void open();

private:
    void format(orvex::events::OVEvent& event);
    void childrenReady(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void buttonClicked(orvex::events::OVEvent& event);

    CourseFields::Record record_;
};

}  // namespace common::courseTable
