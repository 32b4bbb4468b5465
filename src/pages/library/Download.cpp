/*
 * Shows the size of the director's task list on a badge and opens the download page on a click.
 */
#include "pages/library/Download.h"

#include <string>

#include "events/PageEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/download/director/Director.h"

namespace pages::library {

Download::Download() {
    onAfterCreateChildren(this, &Download::childrenCreated);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Download::clicked);
}

void Download::childrenCreated(orvex::events::OVEvent&) {
    // Read once, counting tasks whatever their status; nothing here listens for later changes, so
    // the number stands until the button is built again.
    if (auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(findChildDeeply(COUNT)))
        label->setText(std::to_string(download::director::Director::instance().tasks().size()));
}

void Download::clicked(orvex::events::OVEvent&) {
    sendEvent(events::PageEventType::GO_TO_PAGE, true, std::string(DOWNLOAD_TEMPLATE), 1);
}

}  // namespace pages::library
