/*
 * Prepares a column's template and, once its children exist, records whether its height is
 * automatic and asks the parent to distribute heights.
 */
#include "orvex/ui/elements/layout/Column.h"

#include "orvex/events/LayoutEventType.h"
#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/layout/Forcing.h"
#include "orvex/ui/elements/property/PropertyName.h"

namespace orvex::ui::elements::layout {

using property::PropertyName;

Column::Column() {
    onFormatTemplate(this, &Column::formatTemplate);
    onAfterCreateChildren(this, &Column::childrenCreated);
}

void Column::formatTemplate(events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    forceAttribute(node, PropertyName::X, "0");
    forceAttribute(node, PropertyName::Y, "0");
    forceAttribute(node, PropertyName::WIDTH, "100%");
}

void Column::childrenCreated(events::OVEvent&) {
    // A missing height falls back to "x" and counts as fixed; a present but empty one is
    // automatic. The flag is set before the request because shareHeight reads it.
    autoHeight_ = getProperty(PropertyName::HEIGHT).value_or("x").empty();
    if (auto* layout = parent()) {
        events::OVEvent request{std::string(events::LayoutEventType::ATTEMPT_UPDATE_COLUMN_HEIGHT)};
        layout->dispatchEvent(request);
    }
}

}  // namespace orvex::ui::elements::layout
