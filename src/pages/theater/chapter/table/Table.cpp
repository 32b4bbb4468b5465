/*
 * Loads the open course and builds the chapter list from two separate answers. Turning in the page
 * starts requestCourse; each usable answer is kept in its own optional, and buildWhenComplete runs
 * after either one arrives.
 */
#include "pages/theater/chapter/table/Table.h"

#include "app/data/ConfigTable.h"
#include "events/PageEventType.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/events/EventTarget.h"
#include "pages/login/AnswerReader.h"
#include "platform/display/Container.h"

namespace pages::theater::chapter::table {

using orvex::events::OVEvent;
using pages::login::AnswerReader;

Table::Table() {
    attachEvent(events::PageEventType::TURN_PAGE_IN_COMPLETED, this, &Table::pageTurnedIn,
                orvex::events::EventTarget::STAGE);
    bindDataInput(COURSE_DETAIL_PROVIDER, [this](const Answer& answer, const std::string&) { detailAnswered(answer); });
    bindDataInput(COURSE_TOPIC_PROVIDER, [this](const Answer& answer, const std::string&) { topicsAnswered(answer); });
    onDestroy(this, &Table::dropAnswers);
}

void Table::requestCourse() {
    auto* config = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
        app::data::ConfigTable::NAME);
    if (!config)
        return;
    // Both old answers are dropped first, otherwise the new detail could be combined with the
    // previous course's topics.
    detail_.reset();
    topics_.reset();
    nlohmann::ordered_json parameter;
    parameter["CourseId"] = config->getConfig()->currentCourseID;
    outputData(parameter, COURSE_DETAIL_PROVIDER, false, true);
    outputData(parameter, COURSE_TOPIC_PROVIDER, false, true);
}

// The stage event can come from a page that does not hold this list, hence the test on its origin.
void Table::pageTurnedIn(OVEvent& event) {
    auto* page = dynamic_cast<platform::display::Container*>(event.origin());
    if (page && page->contains(this))
        requestCourse();
}

void Table::detailAnswered(const Answer& answer) {
    if (!answer || !AnswerReader::succeeded(*answer) || !AnswerReader::data(*answer).is_object())
        return;
    detail_ = AnswerReader::data(*answer);
    buildWhenComplete();
}

void Table::topicsAnswered(const Answer& answer) {
    if (!answer || !AnswerReader::succeeded(*answer))
        return;
    const Json& data = AnswerReader::data(*answer);
    const auto list = data.is_object() ? data.find("TopicInfoList") : data.end();
    // A successful answer without a TopicInfoList array counts as an empty list, so the build
    // still goes ahead and clears the old rows. A failed answer returns earlier and leaves topics_
    // unset.
    topics_ = data.is_object() && list != data.end() && list->is_array() ? *list : Json::array();
    buildWhenComplete();
}

void Table::buildWhenComplete() {
    if (detail_ && topics_)
        createTopics(*detail_, *topics_);
}

void Table::dropAnswers(OVEvent&) {
    detail_.reset();
    topics_.reset();
}

}  // namespace pages::theater::chapter::table
