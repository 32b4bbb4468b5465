#pragma once

#include "api/PublicUrls.h"
#include "auth/Accounts.h"
#include "notebook/Notebook.h"
#include "store/Store.h"
#include "util/Calendar.h"
#include "util/Clock.h"

namespace server::api {

// What the method handlers work with; owned by the server application.
struct ApiContext {
    store::Store& store;
    auth::Accounts& accounts;
    notebook::Notebook& notebook;
    const PublicUrls& urls;
    const util::Calendar& calendar;
    const util::Clock& clock;
};

}  // namespace server::api
