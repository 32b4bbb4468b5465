#pragma once
// The course summary at the top of the chapter list (template
// "theater.chapter.Information"). Added to the display tree, it asks "getCourseDetail"
// with {"CourseId": currentCourseID} and fills its labels from the answer:
//
//   "name" ...... CourseName
//   "teacher" ... "主讲老师：" TeacherName
//   "summary" ... composeHtml: one sentence with the highlighted numbers
//
// Hours are rounded to the nearest whole number, halves up: course hours from PlanTime,
// planned hours = course hours x 2.5, studied hours from CourseStudyedTime; progress =
// 100 x studied / planned truncated (0 when nothing is planned).

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orvex/ui/elements/element/DataBinding.h"
#include "orvex/ui/elements/element/Element.h"

namespace pages::theater::chapter::table {

class Information final : public orvex::ui::elements::element::Element {
public:
    using Json = nlohmann::ordered_json;

    static constexpr const char* COURSE_DETAIL_PROVIDER = "getCourseDetail";
    static constexpr std::string_view HIGHLIGHT_COLOR = "#D98200";
    static constexpr std::string_view HIGHLIGHT_SIZE = "30";
    static constexpr std::string_view TEXT_COLOR = "#FFFFFF";
    static constexpr std::string_view TEXT_SIZE = "22";

    struct Hours {
        long long course = 0;
        long long planned = 0;
        long long studied = 0;
        long long progress = 0;  // percent
    };

    Information();

    static Hours hoursOf(const Json& detail);
    // The summary as HTML, from the Data of "Course/GetCourseDetail".
    static std::string composeHtml(const Json& detail);
    // The text inside the highlight's font element (escaped for the markup).
    static std::string wrapHtml(std::string_view text);

private:
    using Answer = orvex::ui::elements::element::DataBinding::Answer;

    void addedToStage(orvex::events::OVEvent& event);
    void answered(const Answer& answer);
};

}  // namespace pages::theater::chapter::table
