/*
 * Puts the heading text from the creation data into the label of the date row's template.
 */
#include "pages/notepad/Date.h"

#include "common/courseTable/TemplateNode.h"

namespace pages::notepad {

Date::Date() {
    onFormatTemplate(this, &Date::format);
}

void Date::format(orvex::events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    if (!node)
        return;
    // A template without that label is left unchanged.
    if (auto label = common::courseTable::TemplateNode::findNamed(node, TEXT))
        common::courseTable::TemplateNode::set(label, "text", event.dataB.toText());
}

}  // namespace pages::notepad
