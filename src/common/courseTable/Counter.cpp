/*
 * Listens on the stage for the course count and copies it into a label.
 */
#include "common/courseTable/Counter.h"

#include "events/CourseEventType.h"
#include "orvex/events/EventTarget.h"
#include "orvex/ui/elements/label/Label.h"

namespace common::courseTable {

Counter::Counter() {
    attachEvent(events::CourseEventType::UPDATE_INFORMATION, this, &Counter::updated,
                orvex::events::EventTarget::STAGE);
}

void Counter::updated(orvex::events::OVEvent& event) {
    // The cast gives null when the child is absent or no label, and the event is then ignored.
    if (auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(findChild(NUMBER)))
        label->setText(event.dataA.toText());
}

}  // namespace common::courseTable
