/*
 * Turns the radio's own click into a bubbling request for the key, on which QuestionSheet adds the
 * key picture and PointerE.
 */
#include "common/exercising/PointerK.h"

#include "events/ExercisingEventType.h"
#include "orvex/events/RadioEventType.h"

namespace common::exercising {

PointerK::PointerK() {
    attachEvent(orvex::events::RadioEventType::CLICK, this, &PointerK::clicked);
}

void PointerK::clicked(orvex::events::OVEvent& event) {
    if (event.origin() == this)
        sendEvent(events::ExercisingEventType::PRINT_KEY, true);
}

}  // namespace common::exercising
