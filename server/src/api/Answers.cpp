/*
 * Writes store records and a signed-in session as JSON objects, through a writer the caller
 * supplies and in a fixed field order. The methods are static and share no state, so what varies,
 * such as the current time or the calendar, comes in as an argument. Stored media names become
 * addresses through PublicUrls, and fractional lengths become whole numbers through seconds. The
 * two notebook shapes share questionPath and practiceTime, and the two question shapes share
 * options, so a change to one of these helpers shows in several answers.
 */
#include "api/Answers.h"

#include <cmath>

#include "auth/TokenIssuer.h"

namespace server::api {

std::string Answers::practiceTime(const store::NotebookRecord& entry, const util::Calendar& calendar) {
    return entry.lastPractice ? calendar.dateTimeText(*entry.lastPractice) : std::string();
}

// Rounds to the nearest second, with halves going away from zero, where a plain cast would cut the
// fraction off: 89.5 gives 90 and 89.4 gives 89.
std::int64_t Answers::seconds(double length) {
    return static_cast<std::int64_t>(std::llround(length));
}

// Each '$' in the topic name divides two folders and is replaced by the same separator that
// follows the course name: "Maths" with "Unit 1$Lesson 2" gives "Maths / Unit 1 / Lesson 2". An
// empty topic name leaves "Maths / ".
std::string Answers::questionPath(const std::string& courseName, const std::string& topicName) {
    std::string path = courseName + " / ";
    for (char c : topicName) {
        if (c == '$') {
            path += " / ";
        } else {
            path += c;
        }
    }
    return path;
}

// The expiry is held as a point in time, but the answer carries what is left of it, so now must be
// on the same scale: expires 5000 with now 1400 gives ExpiresIn 3600. The disabled flag goes out
// as the number 1 or 0, not as a JSON boolean.
void Answers::session(Writer& out, const auth::Session& session, const PublicUrls& urls, std::int64_t now) {
    const store::UserRecord& user = session.user;
    out.beginObject()
        .field("UserId", user.id)
        .field("UserName", user.name)
        .field("Sex", user.sex)
        .field("SchoolsId", user.schoolId)
        .field("GradeId", user.gradeId)
        .field("PhotoStr", urls.media(user.photo))
        .field("IsDisabled", user.disabled ? 1 : 0)
        .field("TokenType", auth::TokenIssuer::TOKEN_TYPE)
        .field("AccessToken", session.token.accessToken)
        .field("ExpiresIn", session.token.expires - now)
        .endObject();
}

void Answers::course(Writer& out, const store::CourseRecord& course, const PublicUrls& urls,
                     std::vector<std::size_t>* pupilFields) {
    // The offset is taken after the key and before the value, so it marks where the value's first
    // character lands. CataloguePages uses it as an index into the whole envelope, so nothing may
    // be written between the two steps.
    auto pupilField = [&](const char* name, std::int64_t value) {
        out.key(name);
        if (pupilFields != nullptr) {
            pupilFields->push_back(out.size());
        }
        out.value(value);
    };
    out.beginObject()
        .field("CourseID", course.id)
        .field("CourseName", course.name)
        .field("CoursePicture", urls.media(course.picture))
        .field("CourseVersion", course.version)
        .field("Grade", course.grade)
        .field("GradeName", course.gradeName)
        .field("Subject", course.subject)
        .field("SubjectName", course.subjectName)
        .field("CourseTotalTime", seconds(course.totalTime));
    // The chain of field calls is broken here because both pupil figures must pass through the
    // lambda to have their offsets recorded. CourseStudyedTime has to stay ahead of WatchTime,
    // since CataloguePages tells the two offsets apart by position.
    pupilField("CourseStudyedTime", course.studiedTime);
    out.field("PlanTime", course.planTime);
    pupilField("WatchTime", course.watchCount);
    out.field("CourseStar", course.star)
        .field("TeacherName", course.teacher)
        .field("TopicCount", course.topicCount)
        .endObject();
}

// Compared with course, this shape adds Semester, has no WatchTime and uses another field order.
// The studied time is an ordinary field here because no offsets are collected.
void Answers::courseDetail(Writer& out, const store::CourseRecord& course, const PublicUrls& urls) {
    out.beginObject()
        .field("CourseID", course.id)
        .field("CourseName", course.name)
        .field("TeacherName", course.teacher)
        .field("TopicCount", course.topicCount)
        .field("PlanTime", course.planTime)
        .field("GradeName", course.gradeName)
        .field("Grade", course.grade)
        .field("Semester", course.semester)
        .field("SubjectName", course.subjectName)
        .field("Subject", course.subject)
        .field("CourseVersion", course.version)
        .field("CourseStudyedTime", course.studiedTime)
        .field("CourseTotalTime", seconds(course.totalTime))
        .field("CoursePicture", urls.media(course.picture))
        .field("CourseStar", course.star)
        .endObject();
}

// Only the total is rounded by seconds; the studied time is written as the record holds it.
void Answers::topic(Writer& out, const store::TopicRecord& topic) {
    out.beginObject()
        .field("TopicID", topic.id)
        .field("TopicName", topic.name)
        .field("TopicStudiedTime", topic.studiedTime)
        .field("TopicTotalTime", seconds(topic.totalTime))
        .endObject();
}

// Writes just the array, so the caller must have written its key immediately before. An exercise
// without options gives an empty array, not a missing field.
void Answers::options(Writer& out, const store::ExerciseRecord& exercise) {
    out.beginArray();
    for (const store::ExerciseOption& option : exercise.options) {
        out.beginObject()
            .field("OptionContent", option.content)
            .field("IsAnswer", option.isAnswer)
            .endObject();
    }
    out.endArray();
}

void Answers::exercise(Writer& out, const store::ExerciseRecord& exercise, const PublicUrls& urls) {
    out.beginObject()
        .field("ExerciseID", exercise.id)
        .field("ExerciseTypeText", exercise.typeText)
        .field("DiffcuLevelText", exercise.levelText)
        .field("ImageCount", exercise.imageCount)
        .field("ExerciseContentsImageURL", urls.media(exercise.content))
        .key("ExerciseOptions");
    // The key ExerciseOptions is still waiting for its value, which this call supplies; the object
    // stays open for the two image fields after it.
    options(out, exercise);
    out.field("ExerciseResultImageURL", urls.media(exercise.result))
        .field("ExerciseAnalysisImageURL", urls.media(exercise.analysis))
        .endObject();
}

// The creation and practice times need the calendar object to become text, while the due date is
// already stored as a day and goes through the static dayText.
void Answers::notebookEntry(Writer& out, const store::NotebookRecord& entry, const PublicUrls& urls,
                            const util::Calendar& calendar) {
    out.beginObject()
        .field("ErrorId", entry.id)
        .field("CreateTime", calendar.dateText(entry.created))
        .field("Name", questionPath(entry.courseName, entry.topicName))
        .field("QuestionContent", urls.media(entry.questionContent))
        .field("CourseId", entry.courseId)
        .field("TopicId", entry.topicId)
        .field("ExerciseId", entry.exerciseId)
        .field("PracticeNumber", entry.practiceCount)
        .field("PracticeTime", practiceTime(entry, calendar))
        .field("NextPracticeTime", util::Calendar::dayText(entry.dueDay))
        .endObject();
}

// The ids, dates and content image come from entry, while the type, level, options, result and
// analysis come from exercise, so the caller must pass the exercise that this entry refers to.
void Answers::notebookDetail(Writer& out, const store::NotebookRecord& entry,
                             const store::ExerciseRecord& exercise, const PublicUrls& urls,
                             const util::Calendar& calendar) {
    // The entry as the notebook lists it (its QuestionContent is the exercise's), and the rest of the
    // question.
    out.beginObject()
        .field("ErrorId", entry.id)
        .field("Name", questionPath(entry.courseName, entry.topicName))
        .field("CreateTime", calendar.dateText(entry.created))
        .field("PracticeNumber", entry.practiceCount)
        .field("PracticeTime", practiceTime(entry, calendar))
        .field("NextPracticeTime", util::Calendar::dayText(entry.dueDay))
        .field("QuestionTypeText", exercise.typeText)
        .field("QuestionLevelText", exercise.levelText)
        .field("QuestionContent", urls.media(entry.questionContent))
        .key("Options");
    // The same array as in exercise, here as the value of the key Options.
    options(out, exercise);
    out.field("QuestionResult", urls.media(exercise.result))
        .field("QuestionAnalyze", urls.media(exercise.analysis))
        .field("CourseId", entry.courseId)
        .field("TopicId", entry.topicId)
        .endObject();
}

void Answers::notebookCourse(Writer& out, const store::NotebookCourse& course) {
    out.beginObject()
        .field("CourseId", course.courseId)
        .field("CourseName", course.courseName)
        .field("ErrorQuestionCount", course.entryCount)
        .endObject();
}

}  // namespace server::api
