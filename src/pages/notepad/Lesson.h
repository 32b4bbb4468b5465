#pragma once
// The way from a question being revised back to the lesson that explains it (template
// notepad.Lesson: the button "lesson", "看讲解", at the top right of the sheet). Its
// creation data is the question's detail, of which it keeps CourseId and TopicId.
//
//   click ............ "getCourseDetail" {"CourseId"} (fresh, for itself): the course must
//                      still be offered (State 1, a record with video)
//   course answered .. "getCourseTopic" {"CourseId"} (fresh, for itself): the course must
//                      still have the topic
//   both hold ........ the course is stored as a course card stores it ("gb2" version,
//                      "gb3" grade, "gb4" subject, "gb10" the record, currentCourseID), the
//                      topic becomes the last viewing of "cfg" (lastCourseID, lastTopicID, no
//                      video: its first one plays), the revising page is told to lead back
//                      to the notebook, and "pag2" theater.Page, 1
//   either fails ..... the popup "该课程已下架"; nothing else changes
//
// Each click asks the server again: a course may be withdrawn while the pupil revises.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orvex/ui/elements/element/DataBinding.h"
#include "orvex/ui/elements/element/Element.h"

namespace pages::notepad {

class Lesson : public orvex::ui::elements::element::Element {
public:
    using Json = nlohmann::ordered_json;

    static constexpr std::string_view TEMPLATE = "notepad.Lesson";
    static constexpr std::string_view BUTTON = "lesson";
    static constexpr const char* COURSE_PROVIDER = "getCourseDetail";
    static constexpr const char* TOPIC_PROVIDER = "getCourseTopic";
    static constexpr std::string_view THEATER_PAGE = "theater.Page";
    static constexpr std::string_view WITHDRAWN = "该课程已下架";

    Lesson();

    long long courseId() const { return courseId_; }
    long long topicId() const { return topicId_; }

    // Whether a question detail names a course and a topic to go back to.
    static bool leadsToLesson(const Json& detail);

private:
    using Answer = orvex::ui::elements::element::DataBinding::Answer;

    void format(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void courseAnswered(const Answer& answer);
    void topicsAnswered(const Answer& answer);
    void open();
    void withdrawn();

    long long courseId_ = 0;
    long long topicId_ = 0;
    std::shared_ptr<Json> course_;
};

}  // namespace pages::notepad
