/*
 * Ends a session on a click by clearing the state it left behind, then asks for the quick-login
 * page. The page change comes last, so the new page is requested only after token, setting and
 * user are reset.
 */
#include "pages/library/Logout.h"

#include <string>

#include "app/data/ConfigTable.h"
#include "events/PageEventType.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/net/Server.h"
#include "pages/library/Page.h"
#include "pages/login/QuickPage.h"
#include "pages/login/data/LogTable.h"

namespace pages::library {

Logout::Logout() {
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Logout::clicked);
}

void Logout::clicked(orvex::events::OVEvent&) {
    orvex::net::Server::removeToken();
    // The course bag reads this setting when its template is formatted, so the next bag opens
    // unticked.
    if (auto* config = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
            app::data::ConfigTable::NAME))
        config->getConfig()->userChecked = false;
    if (auto* table = login::data::LogTable::instance()) {
        table->clearcurrentUser();
        table->setgotopageTemplate(Page::TEMPLATE);
    }
    sendEvent(events::PageEventType::GO_TO_PAGE, true, std::string(login::QuickPage::TEMPLATE), 1);
}

}  // namespace pages::library
