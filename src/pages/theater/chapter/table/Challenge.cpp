/*
 * Opens a topic's challenge from its table row: the row data is kept at format time so that a
 * later click can name the topic.
 */
#include "pages/theater/chapter/table/Challenge.h"

#include "common/courseTable/TemplateNode.h"
#include "events/ChallengeEventType.h"
#include "orvex/events/ButtonEventType.h"

namespace pages::theater::chapter::table {

using orvex::events::OVEvent;

Challenge::Challenge() {
    onFormatTemplate(this, &Challenge::format);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Challenge::clicked);
    onDestroy(this, &Challenge::dropRow);
}

void Challenge::format(OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    row_ = event.dataB.object<ChallengeRow>();
    if (!node || !row_)
        return;
    // The position is written into the template node, not into a finished label.
    if (auto name = common::courseTable::TemplateNode::findNamed(node, NAME_LABEL))
        common::courseTable::TemplateNode::set(name, "x", number(row_->x));
}

void Challenge::clicked(OVEvent&) {
    // Without row data there is no topic to name, so the click sends nothing.
    if (row_)
        sendEvent(events::ChallengeEventType::OPEN, true, row_->topic);
}

void Challenge::dropRow(OVEvent&) {
    row_.reset();
}

}  // namespace pages::theater::chapter::table
