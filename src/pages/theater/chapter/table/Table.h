#pragma once
// The chapter list (template "theater.chapter.Table": clipped, vertical kinetic
// scrolling, one container holding the course summary and the rows).
//
// When the page holding it has turned in ("pag7" heard on the stage, from a page that
// contains this list) it asks "getCourseDetail" and "getCourseTopic" with
// {"CourseId": currentCourseID}, answered to this element only. Once both answers are
// there, in either order, the rows are built from the detail's Data and the topic
// list's Data.TopicInfoList. An answer that failed leaves the list as it is.

#include <optional>

#include <nlohmann/json.hpp>

#include "orvex/ui/elements/element/DataBinding.h"
#include "pages/theater/chapter/table/TopicCreator.h"

namespace pages::theater::chapter::table {

class Table : public TopicCreator {
public:
    static constexpr const char* COURSE_DETAIL_PROVIDER = "getCourseDetail";
    static constexpr const char* COURSE_TOPIC_PROVIDER = "getCourseTopic";

    Table();

    // Asks for the course detail and the topics of the course open in the theater.
    void requestCourse();

private:
    using Answer = orvex::ui::elements::element::DataBinding::Answer;

    void pageTurnedIn(orvex::events::OVEvent& event);
    void detailAnswered(const Answer& answer);
    void topicsAnswered(const Answer& answer);
    void buildWhenComplete();
    void dropAnswers(orvex::events::OVEvent& event);

    std::optional<Json> detail_;
    std::optional<Json> topics_;
};

}  // namespace pages::theater::chapter::table
