/*
 * Checks in two chained requests that a question's course and topic are still offered, then opens
 * the theater on them. The click starts the course request, its answer starts the topic request,
 * and only a match in the second reaches open(). course_ links the steps: it holds the checked
 * record between the two answers and is null when no course has passed. Each failed check ends in
 * the same popup, before any shared state is touched.
 */
#include "pages/notepad/Lesson.h"

#include "Portal.h"
#include "app/GlobalState.h"
#include "app/data/ConfigTable.h"
#include "common/courseTable/CourseFields.h"
#include "common/popup/Popup.h"
#include "events/PageEventType.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/events/ButtonEventType.h"
#include "pages/notepad/Revising.h"

namespace pages::notepad {

using common::courseTable::CourseFields;
using orvex::events::OVEvent;

namespace {

// The Data object of a State 1 answer, or null.
const Lesson::Json* succeededData(const std::shared_ptr<const Lesson::Json>& answer) {
    if (!answer || !answer->is_object())
        return nullptr;
    auto state = answer->find("State");
    auto data = answer->find("Data");
    // State must be the number 1; a text "1" is refused like a missing State.
    if (state == answer->end() || !state->is_number() || state->get<double>() != 1 || data == answer->end() ||
        !data->is_object())
        return nullptr;
    // The pointer reaches into the answer, so it is valid only as long as the answer is held.
    return &*data;
}

}  // namespace

Lesson::Lesson() {
    onFormatTemplate(this, &Lesson::format);
    bindDataInput(COURSE_PROVIDER, [this](const auto& answer, const std::string&) { courseAnswered(answer); });
    bindDataInput(TOPIC_PROVIDER, [this](const auto& answer, const std::string&) { topicsAnswered(answer); });
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Lesson::clicked, BUTTON);
}

bool Lesson::leadsToLesson(const Json& detail) {
    // Ids start at 1 here: a detail with CourseId 12 and TopicId 0 does not lead to a lesson.
    return detail.is_object() && CourseFields::integer(detail, "CourseId") > 0 &&
           CourseFields::integer(detail, "TopicId") > 0;
}

void Lesson::format(OVEvent& event) {
    auto detail = event.dataB.json();
    if (!detail || !detail->is_object())
        return;
    courseId_ = CourseFields::integer(*detail, "CourseId");
    topicId_ = CourseFields::integer(*detail, "TopicId");
}

void Lesson::clicked(OVEvent&) {
    // Forgetting the earlier course keeps a topic answer from opening it before the new course has
    // been checked.
    course_.reset();
    Json parameter;
    parameter["CourseId"] = courseId_;
    outputData(parameter, COURSE_PROVIDER, false, false);
}

void Lesson::courseAnswered(const Answer& answer) {
    // The record spells its id CourseID, while the request and the question detail use CourseId.
    // Comparing it with courseId_ refuses a record of another course.
    const Json* record = succeededData(answer);
    // Only courses with video are offered in the catalogue.
    if (!record || CourseFields::integer(*record, "CourseID") != courseId_ || !CourseFields::hasVideo(*record)) {
        withdrawn();
        return;
    }
    // The record is copied because it must outlive this answer; open() later shares the same copy
    // with the global state.
    course_ = std::make_shared<Json>(*record);
    Json parameter;
    parameter["CourseId"] = courseId_;
    outputData(parameter, TOPIC_PROVIDER, false, false);
}

void Lesson::topicsAnswered(const Answer& answer) {
    // No course is waiting for its topics, so the answer has no use.
    if (!course_)
        return;
    // A refused answer, a missing list and a list without the topic all leave this false and end
    // alike.
    bool found = false;
    if (const Json* data = succeededData(answer)) {
        auto list = data->find("TopicInfoList");
        if (list != data->end() && list->is_array())
            for (const Json& topic : *list)
                if (topic.is_object() && CourseFields::integer(topic, "TopicID") == topicId_)
                    found = true;
    }
    if (!found) {
        course_.reset();
        withdrawn();
        return;
    }
    open();
}

void Lesson::open() {
    const Json& record = *course_;
    auto& state = app::GlobalState::instance();
    state.set(Portal::CURRENT_VERSION, CourseFields::text(record, CourseFields::COURSE_VERSION));
    state.set(Portal::CURRENT_GRADE, CourseFields::integer(record, CourseFields::GRADE));
    state.set(Portal::CURRENT_SUBJECT, CourseFields::integer(record, CourseFields::SUBJECT));
    state.set(Portal::CURRENT_COURSE, orvex::Value(course_));
    auto* config = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
        app::data::ConfigTable::NAME);
    // Without the config table the theater still opens, but no last viewing is recorded.
    if (config) {
        auto settings = config->getConfig();
        settings->currentCourseID = int(courseId_);
        // The theater starts at the topic of the last viewing of this course; no video
        // of it named: its first one plays.
        settings->lastCourseID = int(courseId_);
        settings->lastTopicID = int(topicId_);
        settings->lastVideoID.clear();
    }
    // This and the stored course come before the page event, so they are in place when the page
    // changes.
    Revising::leadBackToNotebook();
    sendEvent(events::PageEventType::GO_TO_PAGE, true, THEATER_PAGE, 1);
}

void Lesson::withdrawn() {
    common::popup::Popup::pop(std::string(WITHDRAWN));
}

}  // namespace pages::notepad
