/*
 * Prepares a row's template and, once its children exist, records whether its width is automatic
 * and asks the parent to distribute widths.
 */
#include "orvex/ui/elements/layout/Row.h"

#include "orvex/events/LayoutEventType.h"
#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/layout/Forcing.h"
#include "orvex/ui/elements/property/PropertyName.h"

namespace orvex::ui::elements::layout {

using property::PropertyName;

Row::Row() {
    onFormatTemplate(this, &Row::formatTemplate);
    onAfterCreateChildren(this, &Row::childrenCreated);
}

void Row::formatTemplate(events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    forceAttribute(node, PropertyName::X, "0");
    forceAttribute(node, PropertyName::Y, "0");
    forceAttribute(node, PropertyName::HEIGHT, "100%");
}

void Row::childrenCreated(events::OVEvent&) {
    // A missing width falls back to "x" and counts as fixed; a present but empty one is automatic.
    // The flag is set before the request because shareWidth reads it.
    autoWidth_ = getProperty(PropertyName::WIDTH).value_or("x").empty();
    if (auto* layout = parent()) {
        events::OVEvent request{std::string(events::LayoutEventType::ATTEMPT_UPDATE_ROW_WIDTH)};
        layout->dispatchEvent(request);
    }
}

}  // namespace orvex::ui::elements::layout
