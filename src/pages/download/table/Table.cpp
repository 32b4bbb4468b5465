/*
 * Applies the page's bulk commands to the tasks behind the listed cards. Stage events are told
 * apart by the sender's name; a loop over the cards then fetches each task and changes it.
 * Selection lives in the tasks, so start, stop and delete ask each task whether it is selected.
 * Both ways of deleting end in arrangeCards(), which closes the gaps.
 */
#include "pages/download/table/Table.h"

#include "events/LoadEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/events/PinEventType.h"
#include "pages/download/director/Director.h"
#include "platform/display/Container.h"

namespace pages::download::table {

using orvex::events::OVEvent;

Table::Table() {
    attachEvent(orvex::events::PinEventType::SELECT, this, &Table::allTicked, orvex::events::EventTarget::STAGE);
    attachEvent(orvex::events::PinEventType::UNSELECT, this, &Table::allUnticked,
                orvex::events::EventTarget::STAGE);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Table::clicked, orvex::events::EventTarget::STAGE);
    attachEvent(events::LoadEventType::TASK_DELETED, this, &Table::taskDeleted);
}

void Table::allTicked(OVEvent& event) {
    if (event.dataA.toText() != SELECT_ALL)
        return;
    for (int i = numberObjects() - 1; i >= 0; --i)
        if (auto task = taskAt(i))
            task->select();
    // Sent after the loop, so listeners find every listed task already selected.
    sendEvent(events::LoadEventType::SELECT_TASK, true);
}

void Table::allUnticked(OVEvent& event) {
    if (event.dataA.toText() != SELECT_ALL)
        return;
    for (int i = numberObjects() - 1; i >= 0; --i)
        if (auto task = taskAt(i))
            task->unSelect();
    sendEvent(events::LoadEventType::UNSELECT_TASK, true);
}

void Table::clicked(OVEvent& event) {
    const std::string name = event.dataA.toText();
    if (name == DELETE) {
        deleteSelected();
        return;
    }
    const bool start = name == START;
    // Button clicks from the whole stage arrive here; a name that is none of the three commands
    // ends the call before a task is touched.
    if (!start && name != STOP)
        return;
    for (int i = numberObjects() - 1; i >= 0; --i) {
        auto task = taskAt(i);
        if (!task || !task->selected())
            continue;
        if (start)
            task->load();
        else
            task->stopLoading();
    }
}

void Table::deleteSelected() {
    bool deleted = false;
    // Counting down keeps the indexes still to visit valid: with five cards, removing card 3
    // leaves 0 to 2 in place. The task is fetched first, since it is reached through the card.
    for (int i = numberObjects() - 1; i >= 0; --i) {
        auto task = taskAt(i);
        if (!task || !task->selected())
            continue;
        director().deleteTask(task);
        deleteObjectAt(i);
        deleted = true;
    }
    // One layout pass after the loop serves all removals, and none is made when nothing was
    // selected.
    if (deleted)
        arrangeCards();
}

void Table::taskDeleted(OVEvent& event) {
    // The card is the ancestor of the copy button that sits in the list's container.
    auto* holder = container();
    platform::display::DisplayObject* card = event.origin();
    while (card && card->parent() != holder)
        card = card->parent();
    // A null card means the sender sits outside the container. Without a container the walk stops
    // at the topmost object, whose parent is null as well, so holder needs its own test.
    if (!card || !holder)
        return;
    deleteObject(orvex::Value(card));
    arrangeCards();
}

}  // namespace pages::download::table
