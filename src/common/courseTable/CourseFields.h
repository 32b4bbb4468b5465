#pragma once
// Reading the fields of a course record of "Course/GetCourse" (Data.MyCourseList).
// The server sends numbers as JSON numbers, but a field may also come as a decimal
// text; anything else, and a missing field, reads as 0 or "".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace common::courseTable {

class CourseFields {
public:
    using Json = nlohmann::ordered_json;
    using Record = std::shared_ptr<Json>;

    static constexpr std::string_view DATA = "Data";
    static constexpr std::string_view MY_COURSE_LIST = "MyCourseList";

    static constexpr std::string_view COURSE_ID = "CourseID";
    static constexpr std::string_view COURSE_NAME = "CourseName";
    static constexpr std::string_view COURSE_PICTURE = "CoursePicture";
    static constexpr std::string_view COURSE_VERSION = "CourseVersion";
    static constexpr std::string_view GRADE = "Grade";
    static constexpr std::string_view GRADE_NAME = "GradeName";
    static constexpr std::string_view SUBJECT = "Subject";
    static constexpr std::string_view SUBJECT_NAME = "SubjectName";
    static constexpr std::string_view COURSE_TOTAL_TIME = "CourseTotalTime";
    static constexpr std::string_view COURSE_STUDYED_TIME = "CourseStudyedTime";
    static constexpr std::string_view PLAN_TIME = "PlanTime";
    static constexpr std::string_view WATCH_TIME = "WatchTime";
    static constexpr std::string_view COURSE_STAR = "CourseStar";

    // A number, or a text that reads as one; else 0 (never NaN).
    static double number(const Json& record, std::string_view key);
    // number() truncated toward zero.
    static long long integer(const Json& record, std::string_view key);
    // A text as it is, a number in its shortest decimal form ("3", "2.5"); else "".
    static std::string text(const Json& record, std::string_view key);

    // The course records of an answer (Data.MyCourseList), each an object, in answer
    // order; none when the answer has no such list. The records are copies.
    static std::vector<Record> courseList(const Json& answer);
    // The same without copies: each record shares the ownership of the whole answer,
    // which is never changed once it has arrived.
    static std::vector<Record> courseList(const std::shared_ptr<const Json>& answer);
    // The same records, read in place (no copies); null when the answer has no list.
    static const Json* courseArray(const Json& answer);

    // A course is offered anywhere only when its videos last longer than 0 s.
    static bool hasVideo(const Json& record) { return number(record, COURSE_TOTAL_TIME) > 0; }
};

}  // namespace common::courseTable
