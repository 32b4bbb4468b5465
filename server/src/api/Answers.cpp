/*
 * Turns sessions and store records into the JSON objects that the handlers return. The objects are
 * ordered_json, so the order of the assignments is the order of the fields in the answer. The two
 * detail answers start from the object of the matching list answer, add their extra fields and
 * pass the result through a helper that selects and orders the keys. Stored media references go
 * through PublicUrls and notebook dates through Calendar. No state is kept between calls.
 */
#include "api/Answers.h"

#include <cmath>
#include <initializer_list>

#include "auth/TokenIssuer.h"

namespace server::api {

using nlohmann::ordered_json;

namespace {

// The named fields, in that order: answers that show the same record again write its fields once and
// only list their own choice and order.
ordered_json reordered(ordered_json fields, std::initializer_list<const char*> names) {
    ordered_json data;
    for (const char* name : names) {
        // at() throws for an absent name, so each listed name must have been set before. The move
        // leaves null behind, so a name listed twice would end up null. Fields that are not listed
        // are dropped.
        data[name] = std::move(fields.at(name));
    }
    return data;
}

}  // namespace

// Rounds to the nearest second, halves away from zero: 89.4 gives 89 and 89.5 gives 90.
std::int64_t Answers::seconds(double length) {
    return static_cast<std::int64_t>(std::llround(length));
}

// Each '$' in the topic name separates two folders: "Maths" with "Unit 1$Lesson 2" gives "Maths /
// Unit 1 / Lesson 2". An empty topic name leaves the trailing " / " after the course name.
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

ordered_json Answers::session(const auth::Session& session, const PublicUrls& urls, std::int64_t now) {
    const store::UserRecord& user = session.user;
    ordered_json data;
    data["UserId"] = user.id;
    data["UserName"] = user.name;
    data["Sex"] = user.sex;
    data["SchoolsId"] = user.schoolId;
    data["GradeId"] = user.gradeId;
    data["PhotoStr"] = urls.media(user.photo);
    // Written as the number 1 or 0; assigning the bool itself would put true or false into the
    // JSON.
    data["IsDisabled"] = user.disabled ? 1 : 0;
    data["TokenType"] = std::string(auth::TokenIssuer::TOKEN_TYPE);
    data["AccessToken"] = session.token.accessToken;
    // The time left, not the moment of expiry: expires 5000 at now 1400 gives 3600. Both values
    // must therefore count from the same origin in the same unit.
    data["ExpiresIn"] = session.token.expires - now;
    return data;
}

ordered_json Answers::course(const store::CourseRecord& course, const PublicUrls& urls) {
    ordered_json data;
    data["CourseID"] = course.id;
    data["CourseName"] = course.name;
    data["CoursePicture"] = urls.media(course.picture);
    data["CourseVersion"] = course.version;
    data["Grade"] = course.grade;
    data["GradeName"] = course.gradeName;
    data["Subject"] = course.subject;
    data["SubjectName"] = course.subjectName;
    // The total is a fractional length and is rounded here, while the studied time below goes out
    // as stored.
    data["CourseTotalTime"] = seconds(course.totalTime);
    data["CourseStudyedTime"] = course.studiedTime;
    data["PlanTime"] = course.planTime;
    // Filled from a count, not from a duration, despite the field name.
    data["WatchTime"] = course.watchCount;
    data["CourseStar"] = course.star;
    data["TeacherName"] = course.teacher;
    data["TopicCount"] = course.topicCount;
    return data;
}

ordered_json Answers::courseDetail(const store::CourseRecord& course, const PublicUrls& urls) {
    // Builds on the list answer, so a field added there reaches the detail only when it is also
    // named in the list below. WatchTime is left out that way; Semester is added here because the
    // list answer lacks it.
    ordered_json fields = Answers::course(course, urls);
    fields["Semester"] = course.semester;
    return reordered(std::move(fields),
                     {"CourseID", "CourseName", "TeacherName", "TopicCount", "PlanTime", "GradeName", "Grade",
                      "Semester", "SubjectName", "Subject", "CourseVersion", "CourseStudyedTime",
                      "CourseTotalTime", "CoursePicture", "CourseStar"});
}

ordered_json Answers::topic(const store::TopicRecord& topic) {
    ordered_json data;
    data["TopicID"] = topic.id;
    data["TopicName"] = topic.name;
    data["TopicStudiedTime"] = topic.studiedTime;
    data["TopicTotalTime"] = seconds(topic.totalTime);
    return data;
}

ordered_json Answers::options(const store::ExerciseRecord& exercise) {
    // Starting from array() makes an exercise without options answer [] instead of null.
    ordered_json options = ordered_json::array();
    for (const store::ExerciseOption& option : exercise.options) {
        // Both inner pairs begin with a string, so the library reads the braces as one object with
        // two fields, not as nested arrays.
        options.push_back({{"OptionContent", option.content}, {"IsAnswer", option.isAnswer}});
    }
    return options;
}

ordered_json Answers::exercise(const store::ExerciseRecord& exercise, const PublicUrls& urls) {
    ordered_json data;
    data["ExerciseID"] = exercise.id;
    data["ExerciseTypeText"] = exercise.typeText;
    data["DiffcuLevelText"] = exercise.levelText;
    data["ImageCount"] = exercise.imageCount;
    data["ExerciseContentsImageURL"] = urls.media(exercise.content);
    data["ExerciseOptions"] = options(exercise);
    data["ExerciseResultImageURL"] = urls.media(exercise.result);
    data["ExerciseAnalysisImageURL"] = urls.media(exercise.analysis);
    return data;
}

ordered_json Answers::notebookEntry(const store::NotebookRecord& entry, const PublicUrls& urls,
                                    const util::Calendar& calendar) {
    ordered_json data;
    data["ErrorId"] = entry.id;
    data["CreateTime"] = calendar.dateText(entry.created);
    // The path is put together for each answer from the course and topic names held in the entry.
    data["Name"] = questionPath(entry.courseName, entry.topicName);
    data["QuestionContent"] = urls.media(entry.questionContent);
    data["CourseId"] = entry.courseId;
    data["TopicId"] = entry.topicId;
    data["ExerciseId"] = entry.exerciseId;
    data["PracticeNumber"] = entry.practiceCount;
    // An entry that was never practised has no time to format; it answers an empty string, so the
    // field is present and stays a string.
    data["PracticeTime"] = entry.lastPractice ? calendar.dateTimeText(*entry.lastPractice) : std::string();
    data["NextPracticeTime"] = util::Calendar::dayText(entry.dueDay);
    return data;
}

ordered_json Answers::notebookDetail(const store::NotebookRecord& entry,
                                     const store::ExerciseRecord& exercise, const PublicUrls& urls,
                                     const util::Calendar& calendar) {
    // The entry as the notebook lists it (its QuestionContent is the exercise's), and the rest of the
    // question.
    ordered_json fields = notebookEntry(entry, urls, calendar);
    fields["QuestionTypeText"] = exercise.typeText;
    fields["QuestionLevelText"] = exercise.levelText;
    fields["Options"] = options(exercise);
    fields["QuestionResult"] = urls.media(exercise.result);
    fields["QuestionAnalyze"] = urls.media(exercise.analysis);
    // Of the fields gathered above only ExerciseId is dropped. A new field must be set before this
    // call and named in the list, or it is lost or makes at() throw.
    return reordered(std::move(fields),
                     {"ErrorId", "Name", "CreateTime", "PracticeNumber", "PracticeTime", "NextPracticeTime",
                      "QuestionTypeText", "QuestionLevelText", "QuestionContent", "Options", "QuestionResult",
                      "QuestionAnalyze", "CourseId", "TopicId"});
}

ordered_json Answers::notebookCourse(const store::NotebookCourse& course) {
    ordered_json data;
    data["CourseId"] = course.courseId;
    data["CourseName"] = course.courseName;
    data["ErrorQuestionCount"] = course.entryCount;
    return data;
}

}  // namespace server::api
