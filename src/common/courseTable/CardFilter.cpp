/*
 * Holds the last course list and three filter values, and rebuilds the cards when either changes.
 * An answer replaces the list, a chooser sets one value, and both end in rebuild(). The stored
 * list stays unfiltered, so loosening a filter brings courses back without another answer.
 */
#include "common/courseTable/CardFilter.h"

#include <algorithm>
#include <cmath>

#include "common/courseTable/CourseOrder.h"
#include "common/dropTable/DropTableEventType.h"
#include "common/dropTable/Value.h"
#include "events/CourseEventType.h"
#include "orvex/core/Value.h"
#include "orvex/events/EventTarget.h"

namespace common::courseTable {

using orvex::events::OVEvent;

CardFilter::CardFilter() {
    bindDataInput(PROVIDER,
                  [this](const auto& answer, const std::string& provider) { answered(answer, provider); });
    attachEvent(dropTable::DropTableEventType::CLICK_OPTION, this, &CardFilter::chosen,
                orvex::events::EventTarget::STAGE);
    onDestroy(this, &CardFilter::dropList);
}

long long CardFilter::indexNumber(const std::string& index) {
    double value = orvex::Value::parseNumber(index);
    // NaN and infinities become 0, which keeps() takes as no filter for grade or subject.
    if (!std::isfinite(value))
        return 0;
    // Clamped before the cast, because converting a double outside the range of long long is
    // undefined.
    return static_cast<long long>(std::trunc(std::clamp(value, -9.0e18, 9.0e18)));
}

bool CardFilter::keeps(const CourseFields::Json& record, long long grade, long long subject,
                       const std::string& version) {
    if (!CourseFields::hasVideo(record))
        return false;
    // A record without Grade reads 0, so it passes only while this filter is 0; Subject works
    // alike.
    if (grade != 0 && CourseFields::integer(record, CourseFields::GRADE) != grade)
        return false;
    if (subject != 0 && CourseFields::integer(record, CourseFields::SUBJECT) != subject)
        return false;
    // Compared as text: a JSON number 3 reads "3" and matches the index "3", but not "03".
    if (version != ALL_VERSIONS && CourseFields::text(record, CourseFields::COURSE_VERSION) != version)
        return false;
    return true;
}

std::vector<CourseFields::Record> CardFilter::filter(const std::vector<CourseFields::Record>& list) {
    struct Keyed {
        int level;
        int number;
        CourseFields::Record record;
    };
    // Both sort keys are worked out once per record, which spares the comparator from searching
    // names again.
    std::vector<Keyed> kept;
    for (const auto& record : list) {
        if (!record || !keeps(*record, grade_, subject_, version_))
            continue;
        const std::string name = CourseFields::text(*record, CourseFields::COURSE_NAME);
        kept.push_back({CourseOrder::courseLevel(name), CourseOrder::gradeNumber(name), record});
    }
    // Level outranks year: "小学六年级" (1, 6) comes before "初中一年级" (2, 1).
    std::stable_sort(kept.begin(), kept.end(), [](const Keyed& a, const Keyed& b) {
        return a.level != b.level ? a.level < b.level : a.number < b.number;
    });
    // Sent for an empty result too, so listeners learn of 0; within rebuild() this happens before
    // the new cards are created.
    sendEvent(events::CourseEventType::UPDATE_INFORMATION, true, static_cast<long long>(kept.size()));
    std::vector<CourseFields::Record> ordered;
    ordered.reserve(kept.size());
    for (auto& entry : kept) ordered.push_back(std::move(entry.record));
    return ordered;
}

void CardFilter::rebuild() {
    deleteCards();
    createCards(filter(received_));
}

void CardFilter::answered(const orvex::ui::elements::element::DataBinding::Answer& answer,
                          const std::string&) {
    received_ = CourseFields::courseList(answer);
    rebuild();
}

// Sets one filter per event; a missing value or an unknown chooser returns before rebuild(),
// leaving cards and filters as they were.
void CardFilter::chosen(OVEvent& event) {
    const std::string chooser = event.dataA.toText();
    auto value = event.dataB.object<dropTable::Value>();
    if (!value)
        return;
    const std::string& index = value->index;
    if (chooser == GRADE_CHOOSER)
        grade_ = indexNumber(index);
    else if (chooser == SUBJECT_CHOOSER)
        subject_ = indexNumber(index);
    else if (chooser == VERSION_CHOOSER)
        version_ = index;
    else
        return;
    rebuild();
}

// Records made from a shared answer keep that whole answer alive, so clearing the list gives up
// this object's hold on it.
void CardFilter::dropList(OVEvent&) {
    received_.clear();
}

}  // namespace common::courseTable
