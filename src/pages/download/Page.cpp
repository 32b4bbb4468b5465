/*
 * Wires two handlers that both end in requestCourses, so the request made on creation and the one
 * made on going back carry the same page number and size.
 */
#include "pages/download/Page.h"

#include <nlohmann/json.hpp>

#include "events/PageEventType.h"
#include "orvex/events/ButtonEventType.h"

namespace pages::download {

Page::Page() {
    // This childrenReady hides the private, non-virtual one of VolumeChecker, which that base
    // constructor has registered separately.
    onAfterCreateChildren(this, &Page::childrenReady);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Page::goBack, GO_BACK);
}

void Page::requestCourses() {
    nlohmann::ordered_json parameter;
    parameter["PageNumber"] = PAGE_NUMBER;
    parameter["PageSize"] = PAGE_SIZE;
    outputData(parameter, PROVIDER, true, false);
}

void Page::childrenReady(orvex::events::OVEvent&) {
    requestCourses();
}

void Page::goBack(orvex::events::OVEvent&) {
    requestCourses();
    sendEvent(events::PageEventType::GO_BACK_TO_PAGE, true);
}

}  // namespace pages::download
