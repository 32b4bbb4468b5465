/*
 * Turns a click on either button into a page change towards a login, choosing the page by whether
 * the log table has rows. The destination after login is stored in that table before the page
 * change is sent, so it is already in place when the login page opens. Without a table the click
 * does nothing.
 */
#include "pages/parlour/Page.h"

#include <string>

#include "events/PageEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "pages/library/Page.h"
#include "pages/login/Page.h"
#include "pages/login/QuickPage.h"
#include "pages/login/data/LogTable.h"

namespace pages::parlour {

Page::Page() {
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Page::askForLogin, "login");
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Page::askForLogin, "notepad");
}

void Page::askForLogin(orvex::events::OVEvent&) {
    auto* table = login::data::LogTable::instance();
    if (!table)
        return;
    table->setgotopageTemplate(library::Page::TEMPLATE);
    const char* next = table->length() > 0 ? login::QuickPage::TEMPLATE : login::Page::TEMPLATE;
    sendEvent(events::PageEventType::GO_TO_PAGE, true, std::string(next), -1);
}

}  // namespace pages::parlour
