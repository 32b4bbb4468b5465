/*
 * Adds a close button to a page's template on a desktop and ends the process with code 0 when that
 * button is clicked. The tag's "extend" attribute names this class, which ties the created button
 * to the click handler here.
 */
#include "common/exitApplication/ExitApplication.h"

#include <string>

#include "app/Desktop.h"
#include "orvex/events/ButtonEventType.h"
#include "platform/system/System.h"

namespace common::exitApplication {

ExitApplication::ExitApplication() {
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &ExitApplication::clicked);
}

bool ExitApplication::appendTo(pugi::xml_node templateNode) {
    if (!app::onDesktop())
        return false;
    // An empty template node makes appendButton return an empty node, which becomes false here.
    return bool(appendButton(templateNode));
}

pugi::xml_node ExitApplication::appendButton(pugi::xml_node templateNode) {
    if (!templateNode)
        return {};
    pugi::xml_node button = templateNode.append_child("Button");
    button.append_attribute("x") = "100%-60";
    button.append_attribute("y") = "20";
    button.append_attribute("width") = "";
    button.append_attribute("height") = "";
    button.append_attribute("content") = std::string(ASSET).c_str();
    button.append_attribute("extend") = std::string(CLASS_NAME).c_str();
    return button;
}

void ExitApplication::clicked(orvex::events::OVEvent& event) {
    if (event.origin() == this)
        platform::system::exit(0);
}

}  // namespace common::exitApplication
