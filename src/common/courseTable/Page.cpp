/*
 * Adds a quit button to the page's template node while that node is being formatted, so the button
 * comes into being with the other children. Without a node, or when not on the desktop, the
 * template stays as it is.
 */
#include "common/courseTable/Page.h"

#include "app/Desktop.h"
#include "common/courseTable/TemplateNode.h"

namespace common::courseTable {

Page::Page() {
    onFormatTemplate(this, &Page::format);
}

void Page::format(orvex::events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    if (node && app::onDesktop())
        appendExitButton(node);
}

void Page::appendExitButton(pugi::xml_node node) {
    TemplateNode::append(node, "Button",
                         {{"x", "100%-60"},
                          {"y", "20"},
                          {"width", ""},
                          {"height", ""},
                          {"content", EXIT_PICTURE},
                          {"extend", EXIT_CLASS}});
}

}  // namespace common::courseTable
