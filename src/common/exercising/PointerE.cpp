/*
 * Turns the radio's own click into a bubbling request for the explanation, on which QuestionSheet
 * adds the explanation picture.
 */
#include "common/exercising/PointerE.h"

#include "events/ExercisingEventType.h"
#include "orvex/events/RadioEventType.h"

namespace common::exercising {

PointerE::PointerE() {
    attachEvent(orvex::events::RadioEventType::CLICK, this, &PointerE::clicked);
}

void PointerE::clicked(orvex::events::OVEvent& event) {
    if (event.origin() == this)
        sendEvent(events::ExercisingEventType::PRINT_EXPLANATION, true);
}

}  // namespace common::exercising
