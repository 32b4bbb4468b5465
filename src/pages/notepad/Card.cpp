/*
 * Writes a notebook entry into the card's template node and keeps that entry for the later click
 * on its button. The card only announces its new height; moving the rows below is left to the
 * table that hears the event. A card that never received an object as data shows nothing of an
 * entry and ignores its button.
 */
#include "pages/notepad/Card.h"

#include <cmath>
#include <string>

#include "common/courseTable/CourseFields.h"
#include "common/courseTable/TemplateNode.h"
#include "events/NotepadEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/events/FileEventType.h"
#include "orvex/ui/elements/picture/Picture.h"

namespace pages::notepad {

using common::courseTable::CourseFields;
using common::courseTable::TemplateNode;
using orvex::events::OVEvent;

Card::Card() {
    onFormatTemplate(this, &Card::format);
    attachEvent(orvex::events::FileEventType::LOAD_FILE_COMPLETE, this, &Card::pictureArrived);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Card::buttonClicked);
}

void Card::format(OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    // Without object data entry_ keeps its default null, so is_object() doubles as the test for
    // having an entry, here and in buttonClicked.
    if (auto json = event.dataB.json(); json && json->is_object())
        entry_ = *json;
    if (!node || !entry_.is_object())
        return;
    if (auto label = TemplateNode::findNamed(node, PATH))
        TemplateNode::set(label, "text", CourseFields::text(entry_, "Name"));
    const std::string picture = CourseFields::text(entry_, "QuestionContent");
    if (auto content = TemplateNode::findNamed(node, CONTENT); content && !picture.empty())
        TemplateNode::set(content, "content", picture);
}

void Card::pictureArrived(OVEvent& event) {
    auto* picture = dynamic_cast<orvex::ui::elements::picture::Picture*>(findChild(CONTENT));
    // The listener is attached without a child name, so a finished load from any other origin is
    // dropped here.
    if (!picture || event.origin() != picture)
        return;
    // A picture at y 60, shown 300 high, gives 60 + 300 + 20 = 380.
    const int grown = int(std::lround(picture->y() + picture->height() + MARGIN));
    setHeight(grown);
    sendEvent(events::NotepadEventType::ARRANGE, true, grown);
}

void Card::buttonClicked(OVEvent& event) {
    if (event.dataA.toText() != REVISE || !entry_.is_object())
        return;
    // An integer ErrorId travels as a number, any other form as text.
    orvex::Value errorId;
    if (auto id = entry_.find("ErrorId"); id != entry_.end() && id->is_number_integer())
        errorId = id->get<long long>();
    else
        errorId = CourseFields::text(entry_, "ErrorId");
    sendEvent(events::NotepadEventType::GO_TO_REVISE, true, CourseFields::text(entry_, "CreateTime"), errorId);
}

}  // namespace pages::notepad
