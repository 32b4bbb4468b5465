/*
 * Registers the handlers that read courses, topics, play XML and exercises from the store and
 * write them as Data through Answers, PlayXml and CataloguePages. The handlers that look up one
 * course or topic refuse an unknown one before they write anything. They hold the context by
 * reference, so it must outlive the table. The user, where one is read, is optional and passed on
 * as it is.
 */
#include "api/CourseMethods.h"

#include <algorithm>
#include <memory>

#include "api/Answers.h"
#include "api/CataloguePages.h"
#include "api/Paging.h"
#include "api/PlayXml.h"
#include "util/Refusal.h"

namespace server::api {

namespace {

constexpr const char* NO_COURSE = "课程不存在";
constexpr const char* NO_TOPIC = "课时不存在";

// Worked examples and challenge questions are answered alike.
void exerciseList(json::JsonWriter& out, const std::vector<store::ExerciseRecord>& exercises,
                  const PublicUrls& urls) {
    out.beginObject().key("ExerciseDetailList").beginArray();
    for (const store::ExerciseRecord& exercise : exercises) {
        Answers::exercise(out, exercise, urls);
    }
    out.endArray().endObject();
}

}  // namespace

void CourseMethods::addTo(MethodTable& table, ApiContext& context) {
    // Built once and captured by value in the handler, so the same pages object serves each call
    // and lives as long as the table keeps a copy of that handler.
    auto pages = std::make_shared<CataloguePages>(context.store, context.urls);
    table.add("Course/GetCourse", [pages](ApiCall& call, MethodAnswer& answer) {
        pages->answer(Paging::from(call.params(), Paging::LARGEST_PAGE), call.user(), answer);
    });

    table.add("Course/GetCourseDetail", [&context](ApiCall& call, MethodAnswer& answer) {
        auto course = context.store.course(call.params().integer("CourseId"), call.user());
        if (!course) {
            throw util::Refusal(NO_COURSE);
        }
        Answers::courseDetail(answer.data(), *course, context.urls);
    });

    table.add("Course/GetCourseTopic", [&context](ApiCall& call, MethodAnswer& answer) {
        std::int64_t courseId = call.params().integer("CourseId");
        // This lookup, made without a user, tells an unknown course from one without topics: the
        // first is refused, the second gets an empty TopicInfoList.
        if (!context.store.course(courseId, std::nullopt)) {
            throw util::Refusal(NO_COURSE);
        }
        json::JsonWriter& out = answer.data();
        out.beginObject().field("CourseId", courseId).key("TopicInfoList").beginArray();
        for (const store::TopicRecord& topic : context.store.topics(courseId, call.user())) {
            Answers::topic(out, topic);
        }
        out.endArray().endObject();
    });

    table.add("Course/GetVideoPlayXml", [&context](ApiCall& call, MethodAnswer& answer) {
        auto topic = context.store.topic(call.params().integer("CourseID"), call.params().integer("TopicID"));
        if (!topic) {
            throw util::Refusal(NO_TOPIC);
        }
        answer.data().value(PlayXml::build(*topic, context.store.videos(topic->id),
                                           context.store.examples(topic->id), context.urls));
    });

    table.add("Course/GetSampleQuestion", [&context](ApiCall& call, MethodAnswer& answer) {
        std::vector<std::int64_t> ids = call.params().integers("ExerciseIDList");
        // Extra ids are cut off, not refused: 25 become the first 20. The min matters for short
        // lists, because resize alone would fill 3 ids up to 20 with zeros.
        ids.resize(std::min(ids.size(), MOST_SAMPLE_QUESTIONS));
        exerciseList(answer.data(), context.store.exercises(ids), context.urls);
    });

    table.add("Course/GetClassChallengeQuestion", [&context](ApiCall& call, MethodAnswer& answer) {
        auto topic = context.store.topic(call.params().integer("CourseID"), call.params().integer("TopicID"));
        if (!topic) {
            throw util::Refusal(NO_TOPIC);
        }
        // Clamped while still 64 bits wide, so a huge ReturnCount can't wrap when it is narrowed
        // to int. A missing count gives 5, 50 gives 10 and -3 gives 0.
        int count = static_cast<int>(
            std::clamp<std::int64_t>(call.params().integerOr("ReturnCount", 5), 0, MOST_CHALLENGE_QUESTIONS));
        exerciseList(answer.data(), context.store.challenge(topic->id, count), context.urls);
    });
}

}  // namespace server::api
