/*
 * Recomputes the badge from the director's task list on every trigger instead of keeping a count
 * of its own, so a missed or repeated announcement cannot make it drift. Creation of the children
 * and a task change both end in the same refresh.
 */
#include "pages/library/Download.h"

#include <string>

#include "events/LoadEventType.h"
#include "events/PageEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/download/director/Director.h"

namespace pages::library {

using download::director::Director;

Download::Download() {
    onAfterCreateChildren(this, &Download::childrenCreated);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Download::clicked);
    // Dropped with the button's other handlers when it is destroyed.
    attachEvent(events::LoadEventType::TASKS_CHANGED, this, &Download::tasksChanged, &Director::instance());
}

void Download::childrenCreated(orvex::events::OVEvent&) {
    showCount();
}

void Download::tasksChanged(orvex::events::OVEvent&) {
    showCount();
}

void Download::showCount() {
    // A null result or a child that is not a Label makes the cast null, and the refresh is
    // skipped.
    if (auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(findChildDeeply(COUNT)))
        label->setText(std::to_string(Director::instance().tasks().size()));
}

void Download::clicked(orvex::events::OVEvent&) {
    sendEvent(events::PageEventType::GO_TO_PAGE, true, std::string(DOWNLOAD_TEMPLATE), 1);
}

}  // namespace pages::library
