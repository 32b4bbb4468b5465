/*
 * Registers the handlers for the course list, course details, topics, the play description and the
 * two kinds of questions. Each one reads its parameters, fetches records from the store and shapes
 * them with Answers or PlayXml. An unknown course or topic ends the handler with a Refusal, which
 * the dispatcher turns into the answer. The pupil is passed to the store as an optional value, so
 * guests get through as well.
 */
#include "api/CourseMethods.h"

#include <algorithm>

#include "api/Answers.h"
#include "api/Paging.h"
#include "api/PlayXml.h"
#include "util/Refusal.h"

namespace server::api {

using nlohmann::ordered_json;

namespace {

constexpr const char* NO_COURSE = "课程不存在";
constexpr const char* NO_TOPIC = "课时不存在";

// Worked examples and challenge questions are answered alike.
ordered_json exerciseList(const std::vector<store::ExerciseRecord>& exercises, const PublicUrls& urls) {
    // With no exercises the list is an empty array, not null.
    ordered_json list = ordered_json::array();
    for (const store::ExerciseRecord& exercise : exercises) {
        list.push_back(Answers::exercise(exercise, urls));
    }
    ordered_json data;
    data["ExerciseDetailList"] = std::move(list);
    return data;
}

}  // namespace

void CourseMethods::addTo(MethodTable& table, ApiContext& context) {
    table.add("Course/GetCourse", [&context](ApiCall& call) {
        Paging paging = Paging::from(call.params(), Paging::LARGEST_PAGE);
        ordered_json list = ordered_json::array();
        for (const store::CourseRecord& course :
             context.store.courses(call.user(), paging.offset(), paging.size)) {
            list.push_back(Answers::course(course, context.urls));
        }
        ordered_json data;
        data["MyCourseList"] = std::move(list);
        // Counts beyond the page just read, so that the caller can work out how many pages there
        // are.
        data["TotalCount"] = context.store.courseCount();
        data["PageNumber"] = paging.number;
        data["PageSize"] = paging.size;
        return data;
    });

    table.add("Course/GetCourseDetail", [&context](ApiCall& call) {
        // call.user() is empty for a guest, which does not refuse the call.
        auto course = context.store.course(call.params().integer("CourseId"), call.user());
        if (!course) {
            throw util::Refusal(NO_COURSE);
        }
        return Answers::courseDetail(*course, context.urls);
    });

    table.add("Course/GetCourseTopic", [&context](ApiCall& call) {
        std::int64_t courseId = call.params().integer("CourseId");
        // Only the existence of the course matters here, so no pupil is passed. The check tells an
        // unknown course, which is refused, from one without topics, which answers an empty list.
        if (!context.store.course(courseId, std::nullopt)) {
            throw util::Refusal(NO_COURSE);
        }
        ordered_json list = ordered_json::array();
        for (const store::TopicRecord& topic : context.store.topics(courseId, call.user())) {
            list.push_back(Answers::topic(topic));
        }
        ordered_json data;
        data["CourseId"] = courseId;
        data["TopicInfoList"] = std::move(list);
        return data;
    });

    table.add("Course/GetVideoPlayXml", [&context](ApiCall& call) {
        // The topic is looked up by course and topic together; the queries below then use the id
        // of the record found, not the parameter.
        auto topic = context.store.topic(call.params().integer("CourseID"), call.params().integer("TopicID"));
        if (!topic) {
            throw util::Refusal(NO_TOPIC);
        }
        return ordered_json(PlayXml::build(*topic, context.store.videos(topic->id),
                                           context.store.examples(topic->id), context.urls));
    });

    table.add("Course/GetSampleQuestion", [&context](ApiCall& call) {
        std::vector<std::int64_t> ids = call.params().integers("ExerciseIDList");
        // min() lets resize only shorten the list: 25 ids become the first 20, while 3 stay 3.
        // Resizing straight to the limit would pad a short list with zero ids.
        ids.resize(std::min(ids.size(), MOST_SAMPLE_QUESTIONS));
        return exerciseList(context.store.exercises(ids), context.urls);
    });

    table.add("Course/GetClassChallengeQuestion", [&context](ApiCall& call) {
        auto topic = context.store.topic(call.params().integer("CourseID"), call.params().integer("TopicID"));
        if (!topic) {
            throw util::Refusal(NO_TOPIC);
        }
        // Clamped as a 64-bit value before the cast, since narrowing first could turn a huge
        // number into one within range. No parameter gives 5, 50 gives 10 and -3 gives 0.
        int count = static_cast<int>(
            std::clamp<std::int64_t>(call.params().integerOr("ReturnCount", 5), 0, MOST_CHALLENGE_QUESTIONS));
        return exerciseList(context.store.challenge(topic->id, count), context.urls);
    });
}

}  // namespace server::api
