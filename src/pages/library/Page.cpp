/*
 * Turns a click of the button named "notepad" into a page change; clicks of other buttons are not
 * handled here.
 */
#include "pages/library/Page.h"

#include <string>

#include "events/PageEventType.h"
#include "orvex/events/ButtonEventType.h"

namespace pages::library {

Page::Page() {
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Page::openNotepad, "notepad");
}

void Page::openNotepad(orvex::events::OVEvent&) {
    sendEvent(events::PageEventType::GO_TO_PAGE, true, std::string(NOTEPAD_TEMPLATE), 1);
}

}  // namespace pages::library
