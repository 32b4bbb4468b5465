#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "api/PublicUrls.h"
#include "auth/Session.h"
#include "json/JsonWriter.h"
#include "store/CourseRecord.h"
#include "store/ExerciseRecord.h"
#include "store/NotebookCourse.h"
#include "store/NotebookRecord.h"
#include "store/TopicRecord.h"
#include "util/Calendar.h"

namespace server::api {

// The JSON shapes of the records in the answers, with the field names (and their case) and the
// field order the application reads, each written as one object.
class Answers {
public:
    using Writer = json::JsonWriter;

    static void session(Writer& out, const auth::Session& session, const PublicUrls& urls, std::int64_t now);
    // pupilFields, when given, receives the offsets of the values of the pupil's own figures
    // (CourseStudyedTime, then WatchTime), so that a text written once can take another pupil's.
    static void course(Writer& out, const store::CourseRecord& course, const PublicUrls& urls,
                       std::vector<std::size_t>* pupilFields = nullptr);
    static void courseDetail(Writer& out, const store::CourseRecord& course, const PublicUrls& urls);
    static void topic(Writer& out, const store::TopicRecord& topic);
    static void exercise(Writer& out, const store::ExerciseRecord& exercise, const PublicUrls& urls);
    static void notebookEntry(Writer& out, const store::NotebookRecord& entry, const PublicUrls& urls,
                              const util::Calendar& calendar);
    static void notebookDetail(Writer& out, const store::NotebookRecord& entry,
                               const store::ExerciseRecord& exercise, const PublicUrls& urls,
                               const util::Calendar& calendar);
    static void notebookCourse(Writer& out, const store::NotebookCourse& course);

    // "Course / Unit / Lesson": the course name and the topic's folders.
    static std::string questionPath(const std::string& courseName, const std::string& topicName);
    // When the entry was last practised ("2024-03-06 09:00"); empty before the first practice.
    static std::string practiceTime(const store::NotebookRecord& entry, const util::Calendar& calendar);
    // Whole seconds of a length in seconds.
    static std::int64_t seconds(double length);

private:
    static void options(Writer& out, const store::ExerciseRecord& exercise);
};

}  // namespace server::api
