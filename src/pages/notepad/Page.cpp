/*
 * Wires the notebook page's back button and, on a desktop, extends the page's template with an
 * exit button.
 */
#include "pages/notepad/Page.h"

#include "app/Desktop.h"
#include "common/courseTable/Page.h"
#include "events/PageEventType.h"
#include "orvex/events/ButtonEventType.h"

namespace pages::notepad {

Page::Page() {
    onFormatTemplate(this, &Page::format);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Page::back, BACK);
}

void Page::format(orvex::events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    // The button is added to the template node itself, so it has to happen during formatting.
    if (node && app::onDesktop())
        common::courseTable::Page::appendExitButton(node);
}

void Page::back(orvex::events::OVEvent&) {
    sendEvent(events::PageEventType::GO_BACK_TO_PAGE, true);
}

}  // namespace pages::notepad
