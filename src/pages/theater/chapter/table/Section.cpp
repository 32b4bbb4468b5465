/*
 * Shows one video of a topic as a row and keeps its playing marker in step with the topic table.
 * format stores the SectionData that the other handlers depend on; without it they return at once.
 * A click does not touch the marker itself: that changes when PLAY_VIDEO is heard on the stage.
 */
#include "pages/theater/chapter/table/Section.h"

#include "common/date/DatePrinter.h"
#include "events/VideoEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/events/EventTarget.h"

namespace pages::theater::chapter::table {

using orvex::events::OVEvent;

Section::Section() {
    onFormatTemplate(this, &Section::format);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Section::clicked);
    attachEvent(events::VideoEventType::PLAY_VIDEO, this, &Section::videoStarted, orvex::events::EventTarget::STAGE);
    onDestroy(this, &Section::dropSection);
}

bool Section::isCurrentVideo() const {
    auto* table = topics();
    const auto video = table ? table->getCurrentVideo() : nullptr;
    return section_ && video && video->ID == section_->ID();
}

void Section::format(OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    section_ = event.dataB.object<SectionData>();
    if (!node || !section_)
        return;
    // Needs section_ to be set already, because isCurrentVideo compares its ID. With the name at x
    // 66, the marker goes to 46.
    if (isCurrentVideo())
        appendMarker(node, PLAYING_TEMPLATE, number(section_->x() - NAME_INDENT));
    setLabel(node, NAME_LABEL, section_->name(), number(section_->x()));
    setLabel(node, EXTENSION_LABEL, "时长 " + common::date::DatePrinter::instance().printLongText(section_->duration()));
    appendMarker(node, PLAYABLE_TEMPLATE);
}

void Section::clicked(OVEvent&) {
    if (!section_)
        return;
    // The topic is selected before the event goes out, so its listeners already find the new
    // current topic.
    if (auto* table = topics())
        if (const auto topic = table->findTopic(section_->topic()))
            table->setCurrentTopic(topic);
    sendEvent(events::VideoEventType::PLAY_TOPIC, true, section_->ID());
}

void Section::videoStarted(OVEvent&) {
    if (!section_)
        return;
    // Checking for an existing marker keeps a repeated start of the same video from adding a
    // second one.
    const bool shown = findChild(PLAYING) != nullptr;
    if (isCurrentVideo()) {
        if (shown)
            return;
        auto* name = findChild(NAME_LABEL);
        createMarker(PLAYING_TEMPLATE, (name ? name->x() : section_->x()) - NAME_INDENT);
    } else if (shown) {
        removeMarker(PLAYING);
    }
}

void Section::dropSection(OVEvent&) {
    section_.reset();
}

}  // namespace pages::theater::chapter::table
