/*
 * Ties a card's button to the download task of that card. Once the children exist it finds the
 * task and registers as its target; status events then drive the display, and clicks drive the
 * task. Every handler copes with having no task, which is the state after a deletion.
 */
#include "pages/download/table/Copy.h"

#include "events/LoadEventType.h"
#include "orvex/events/MouseEventType.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/download/director/Director.h"
#include "pages/download/table/Card.h"
#include "pages/download/table/CardCreator.h"

namespace pages::download::table {

using orvex::events::OVEvent;

Copy::Copy() {
    attachEvent(events::LoadEventType::UPDATE_STATUS, this, &Copy::statusUpdated);
    attachEvent(orvex::events::MouseEventType::MOUSE_CLICK, this, &Copy::clicked, BACKGROUND);
    onAfterCreateChildren(this, &Copy::childrenReady);
    onDestroy(this, &Copy::forgetTask);
}

void Copy::childrenReady(OVEvent&) {
    // The nearest Card above wins, however deeply the button is nested; without one, task_ stays
    // null and clicks do nothing.
    for (auto* holder = parentElement(); holder; holder = holder->parentElement())
        if (auto* card = dynamic_cast<Card*>(holder)) {
            task_ = card->task();
            break;
        }
    if (task_)
        task_->attachTarget(this);
}

void Copy::showStatus(int status, const std::string& ratio) {
    pages::download::loadTask::CopyView::show(*this, status, ratio);
}

void Copy::statusUpdated(OVEvent& event) {
    // Its own only: a "dlod1" never bubbles, but a child could send one.
    if (event.origin() != this)
        return;
    showStatus(int(event.dataA.toInt()), event.dataB.toText());
}

void Copy::clicked(OVEvent&) {
    if (!task_)
        return;
    if (task_->status() != LoadingTask::LOADED) {
        task_->toggle();
        return;
    }
    // Emptying the member first means a further click finds no task, while the local pointer keeps
    // this one alive through the deletion.
    const auto task = std::move(task_);
    task_.reset();
    CardCreator::director().deleteTask(task);
    sendEvent(events::LoadEventType::TASK_DELETED, true);
}

// The task is shared and can outlive the button, so the pointer given to attachTarget() is
// withdrawn before the reference is dropped.
void Copy::forgetTask(OVEvent&) {
    if (task_)
        task_->detachTarget(this);
    task_.reset();
}

}  // namespace pages::download::table
