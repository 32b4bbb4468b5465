/*
 * Shows one download task as a card and keeps its selection in step with the card's pin. format
 * takes the task from the event and writes its path into the template's labels; childrenReady then
 * loads the picture and restores the tick. After that, events from the pin or the stage go through
 * ticked and unticked, which change both the task and the pin. The card shares ownership of the
 * task until it is destroyed.
 */
#include "pages/download/table/Card.h"

#include "common/courseTable/TemplateNode.h"
#include "events/LoadEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/events/PinEventType.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "orvex/ui/elements/pin/Pin.h"

namespace pages::download::table {

using common::courseTable::TemplateNode;
using orvex::events::OVEvent;

Card::Card() {
    onFormatTemplate(this, &Card::format);
    onAfterCreateChildren(this, &Card::childrenReady);
    attachEvent(orvex::events::PinEventType::SELECT, this, &Card::ticked, PIN);
    attachEvent(orvex::events::PinEventType::UNSELECT, this, &Card::unticked, PIN);
    // The stage events share the pin's handlers, so one sent there reaches every listening card,
    // whichever task it shows.
    attachEvent(events::LoadEventType::SELECT_TASK, this, &Card::ticked, orvex::events::EventTarget::STAGE);
    attachEvent(events::LoadEventType::UNSELECT_TASK, this, &Card::unticked, orvex::events::EventTarget::STAGE);
    onDestroy(this, &Card::forgetTask);
}

std::pair<std::string, std::string> Card::splitPath(const std::string& path) {
    const auto first = path.find('$');
    if (first == std::string::npos)
        return {path, std::string()};
    std::string topic;
    // Lies at most at the end of the text, where substr still returns an empty string: "A$" gives
    // "A" and "".
    std::size_t from = first + 1;
    while (true) {
        const auto next = path.find('$', from);
        // For "A$B$C" the first round adds "B" and the separator, the second adds "C" and leaves
        // the loop: "A" and "B / C".
        topic += path.substr(from, next == std::string::npos ? std::string::npos : next - from);
        if (next == std::string::npos)
            break;
        topic += " / ";
        from = next + 1;
    }
    return {path.substr(0, first), topic};
}

void Card::format(OVEvent& event) {
    // Stored before the node is checked, so childrenReady has the task even when there is no
    // template node to fill.
    task_ = event.dataB.object<LoadingTask>();
    pugi::xml_node node = event.dataA.xmlNode();
    if (!node || !task_)
        return;
    const auto [course, topic] = splitPath(task_->path());
    if (auto label = TemplateNode::findNamed(node, COURSE))
        TemplateNode::set(label, "text", course);
    if (auto label = TemplateNode::findNamed(node, TOPIC))
        TemplateNode::set(label, "text", topic);
}

void Card::childrenReady(OVEvent&) {
    if (!task_)
        return;
    // Loaded over the placeholder, which stays when the picture cannot be had.
    if (auto* picture = dynamic_cast<orvex::ui::elements::picture::Picture*>(findChild(PICTURE)))
        picture->loadURLContent(task_->picture());
    // The selection lives in the task, not in the card, so a newly built card has to copy it to
    // its pin.
    if (task_->selected())
        tick(true);
}

void Card::ticked(OVEvent&) {
    if (task_)
        task_->select();
    tick(true);
}

void Card::unticked(OVEvent&) {
    if (task_)
        task_->unSelect();
    tick(false);
}

void Card::tick(bool selected) {
    // Null when there is no such child or it is not a Pin; the task's selection then changes
    // without a visible tick.
    auto* pin = dynamic_cast<orvex::ui::elements::pin::Pin*>(findChild(PIN));
    if (!pin)
        return;
    if (selected)
        pin->select();
    else
        pin->unSelect();
}

void Card::forgetTask(OVEvent&) {
    // Gives up the card's share of the task; the other handlers test task_ and leave the task
    // alone from then on.
    task_.reset();
}

}  // namespace pages::download::table
