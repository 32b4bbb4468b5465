/*
 * Requests the entries of one course, groups them by day and hands one day's list to the revising
 * page. Creation and the chooser both end in requestQuestions, and its reply arrives in answered,
 * which replaces grouping_ and rebuilds the rows from it. A revise event is looked up in that same
 * grouping_, so the rows and the grouping have to change together. The result travels through
 * GlobalState, not through the page event.
 */
#include "pages/notepad/Table.h"

#include <cmath>

#include "Portal.h"
#include "app/GlobalState.h"
#include "common/courseTable/CourseFields.h"
#include "common/dropTable/DropTableEventType.h"
#include "common/dropTable/Value.h"
#include "events/NotepadEventType.h"
#include "events/PageEventType.h"
#include "orvex/events/EventTarget.h"

namespace pages::notepad {

using common::courseTable::CourseFields;
using orvex::events::OVEvent;

Table::Table() {
    bindDataInput(PROVIDER, [this](const auto& answer, const std::string& provider) { answered(answer, provider); });
    attachEvent(common::dropTable::DropTableEventType::CLICK_OPTION, this, &Table::chosen,
                orvex::events::EventTarget::STAGE);
    attachEvent(events::NotepadEventType::GO_TO_REVISE, this, &Table::revise);
    onAfterCreateChildren(this, &Table::created);
    onDestroy(this, &Table::dropGrouping);
}

CardCreator::Grouping Table::group(const Json& answer) {
    Grouping days;
    if (!answer.is_object())
        return days;
    auto data = answer.find("Data");
    if (data == answer.end() || !data->is_object())
        return days;
    auto items = data->find("Item");
    if (items == data->end() || !items->is_array())
        return days;
    for (const Json& entry : *items) {
        if (!entry.is_object())
            continue;
        const std::string createTime = CourseFields::text(entry, "CreateTime");
        // A linear search keeps the days in order of first appearance. Entries dated A, B, A
        // become day A with the first and third entry, then day B with the second. The pointer is
        // found anew for each entry, so adding a day cannot leave a stale one in use.
        Day* day = nullptr;
        for (Day& known : days) {
            if (known.createTime == createTime) {
                day = &known;
                break;
            }
        }
        if (!day) {
            days.push_back({createTime, std::make_shared<Json>(Json::array())});
            day = &days.back();
        }
        day->entries->push_back(entry);
    }
    return days;
}

void Table::requestQuestions(long long courseId) {
    Json parameter;
    parameter["CourseId"] = courseId;
    parameter["PageNumber"] = PAGE_NUMBER;
    parameter["PageSize"] = PAGE_SIZE;
    outputData(parameter, PROVIDER, false, false);
}

void Table::created(OVEvent&) {
    requestQuestions(ALL_COURSES);
}

void Table::chosen(OVEvent& event) {
    auto value = event.dataB.object<common::dropTable::Value>();
    if (!value)
        return;
    // The finite test has to come before the cast, because converting NaN or infinity to an
    // integer is undefined. Truncation goes towards zero: 12.7 asks for course 12.
    const double index = orvex::Value::parseNumber(value->index);
    if (!std::isfinite(index))
        return;
    requestQuestions(static_cast<long long>(std::trunc(index)));
}

void Table::answered(const orvex::ui::elements::element::DataBinding::Answer& answer, const std::string&) {
    // A null answer yields an empty grouping, so the old rows still go and none replace them.
    grouping_ = answer ? group(*answer) : Grouping{};
    deleteObjects();
    rollToStartingPoint();
    createRows(grouping_);
}

void Table::revise(OVEvent& event) {
    const std::string createTime = event.dataA.toText();
    const std::string errorId = event.dataB.toText();
    for (const Day& day : grouping_) {
        if (day.createTime != createTime || !day.entries)
            continue;
        // Searching from the end makes the last duplicate win: for ErrorIds 7, 9, 7 a request for
        // 7 gives index 2. The signed counter lets the loop end at -1 and skips an empty list.
        for (int i = int(day.entries->size()) - 1; i >= 0; --i) {
            if (CourseFields::text((*day.entries)[std::size_t(i)], "ErrorId") != errorId)
                continue;
            auto& state = app::GlobalState::instance();
            // Index and list are both stored before the page change, since Revising reads them as
            // soon as its children exist.
            state.set(Portal::CURRENT_QUESTION_INDEX, i);
            state.set(Portal::CURRENT_QUESTIONS, orvex::Value(day.entries));
            sendEvent(events::PageEventType::GO_TO_PAGE, true, REVISING_TEMPLATE, 1);
            return;
        }
        // group gives each CreateTime a single day, so no later day could match.
        return;
    }
}

void Table::dropGrouping(OVEvent&) {
    grouping_.clear();
}

}  // namespace pages::notepad
