#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "api/PublicUrls.h"
#include "auth/Session.h"
#include "store/CourseRecord.h"
#include "store/ExerciseRecord.h"
#include "store/NotebookCourse.h"
#include "store/NotebookRecord.h"
#include "store/TopicRecord.h"
#include "util/Calendar.h"

namespace server::api {

// The JSON shapes of the records in the answers, with the field names (and their case) the
// application reads.
class Answers {
public:
    static nlohmann::ordered_json session(const auth::Session& session, const PublicUrls& urls,
                                          std::int64_t now);
    static nlohmann::ordered_json course(const store::CourseRecord& course, const PublicUrls& urls);
    static nlohmann::ordered_json courseDetail(const store::CourseRecord& course, const PublicUrls& urls);
    static nlohmann::ordered_json topic(const store::TopicRecord& topic);
    static nlohmann::ordered_json exercise(const store::ExerciseRecord& exercise, const PublicUrls& urls);
    static nlohmann::ordered_json notebookEntry(const store::NotebookRecord& entry, const PublicUrls& urls,
                                                const util::Calendar& calendar);
    static nlohmann::ordered_json notebookDetail(const store::NotebookRecord& entry,
                                                 const store::ExerciseRecord& exercise,
                                                 const PublicUrls& urls, const util::Calendar& calendar);
    static nlohmann::ordered_json notebookCourse(const store::NotebookCourse& course);

    // "Course / Unit / Lesson": the course name and the topic's folders.
    static std::string questionPath(const std::string& courseName, const std::string& topicName);
    // Whole seconds of a length in seconds.
    static std::int64_t seconds(double length);

private:
    static nlohmann::ordered_json options(const store::ExerciseRecord& exercise);
};

}  // namespace server::api
