/*
 * Requests the course list each time a page that contains this table has finished turning in.
 */
#include "common/courseTable/Table.h"

#include <nlohmann/json.hpp>

#include "events/PageEventType.h"
#include "orvex/events/EventTarget.h"
#include "platform/display/Container.h"

namespace common::courseTable {

Table::Table() {
    attachEvent(events::PageEventType::TURN_PAGE_IN_COMPLETED, this, &Table::pageTurnedIn,
                orvex::events::EventTarget::STAGE);
}

void Table::requestCourses() {
    nlohmann::ordered_json parameter;
    parameter["PageNumber"] = PAGE_NUMBER;
    parameter["PageSize"] = PAGE_SIZE;
    outputData(parameter, PROVIDER, true, false);
}

void Table::pageTurnedIn(orvex::events::OVEvent& event) {
    // The stage also passes on the turns of pages without this table, so the origin is checked; an
    // origin that is no container casts to null and is ignored.
    auto* page = dynamic_cast<platform::display::Container*>(event.origin());
    if (page && page->contains(this))
        requestCourses();
}

}  // namespace common::courseTable
