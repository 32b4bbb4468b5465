/*
 * Writes one course record into the card's template, keeps that record, and reacts to clicks on
 * the finished card. Both click handlers lead to open(), which publishes the kept record's values
 * in the global state and the config, then asks for the page. A card without a record leaves its
 * template unchanged and does not open.
 */
#include "common/courseTable/Card.h"

#include <string>

#include "Portal.h"
#include "app/GlobalState.h"
#include "app/data/ConfigTable.h"
#include "common/courseTable/TemplateNode.h"
#include "events/PageEventType.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/events/MouseEventType.h"

namespace common::courseTable {

using orvex::events::OVEvent;

Card::Card() {
    onFormatTemplate(this, &Card::format);
    onAfterCreateChildren(this, &Card::childrenReady);
}

void Card::format(OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    // Assigned before the check, so a card formatted without a record holds null and open()
    // returns early.
    record_ = event.dataB.json();
    if (!node || !record_)
        return;
    const auto& record = *record_;
    if (auto label = TemplateNode::findNamed(node, "name"))
        TemplateNode::set(label, "text", CourseFields::text(record, CourseFields::COURSE_NAME));
    // No address leaves the cover empty: the background stays, as when a cover fails.
    const std::string cover = CourseFields::text(record, CourseFields::COURSE_PICTURE);
    if (auto picture = TemplateNode::findNamed(node, "picture"); picture && !cover.empty())
        TemplateNode::set(picture, "content", cover);
    TemplateNode::append(node, CIRCLE_TEMPLATE, {{"x", "10"}, {"y", "10"}, {"quiet", "true"}});
    // text() gives "" for a missing WatchTime; the label then reads "已上课次", with no number in it.
    if (auto label = TemplateNode::findNamed(node, "number"))
        TemplateNode::set(label, "text",
                          "已上课" + CourseFields::text(record, CourseFields::WATCH_TIME) + "次");
    // The button's picture is anchored at its top-left corner: its bottom-right corner
    // stands 15 from the card's right edge and 25 from its bottom edge.
    TemplateNode::append(node, "Button",
                         {{"name", STUDY_BUTTON},
                          {"x", "100%-115"},
                          {"y", "100%-69"},
                          {"width", ""},
                          {"height", ""},
                          {"content", STUDY_PICTURE}});
}

void Card::childrenReady(OVEvent&) {
    attachEvent(orvex::events::MouseEventType::MOUSE_CLICK, this, &Card::clicked);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Card::buttonClicked);
}

void Card::clicked(OVEvent&) {
    open();
}

// The first payload value is compared with the button's name, so a button event carrying another
// name does not open the course.
void Card::buttonClicked(OVEvent& event) {
    if (event.dataA.toText() == STUDY_BUTTON)
        open();
}

void Card::open() {
    if (!record_)
        return;
    const auto& record = *record_;
    auto& state = app::GlobalState::instance();
    // The version is passed on as text, while grade and subject become integers, 0 when the field
    // is missing.
    state.set(Portal::CURRENT_VERSION, CourseFields::text(record, CourseFields::COURSE_VERSION));
    state.set(Portal::CURRENT_GRADE, CourseFields::integer(record, CourseFields::GRADE));
    state.set(Portal::CURRENT_SUBJECT, CourseFields::integer(record, CourseFields::SUBJECT));
    state.set(Portal::CURRENT_COURSE, orvex::Value(record_));
    auto* config = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
        app::data::ConfigTable::NAME);
    // integer() yields a long long, so CourseID has to fit an int here. Without the table only
    // this step is skipped.
    if (config)
        config->getConfig()->currentCourseID = int(CourseFields::integer(record, CourseFields::COURSE_ID));
    // Sent last, so whoever handles it finds the chosen course already stored.
    sendEvent(events::PageEventType::GO_TO_PAGE, true, THEATER_PAGE, 1);
}

}  // namespace common::courseTable
