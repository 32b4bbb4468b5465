#pragma once

#include "api/ApiContext.h"
#include "api/MethodTable.h"

namespace server::api {

// The catalogue and the lesson theater: "Course/GetCourse", "Course/GetCourseDetail",
// "Course/GetCourseTopic", "Course/GetVideoPlayXml", "Course/GetSampleQuestion" and
// "Course/GetClassChallengeQuestion". All are open to guests.
class CourseMethods {
public:
    static constexpr int MOST_CHALLENGE_QUESTIONS = 10;
    static constexpr std::size_t MOST_SAMPLE_QUESTIONS = 20;

    static void addTo(MethodTable& table, ApiContext& context);
};

}  // namespace server::api
