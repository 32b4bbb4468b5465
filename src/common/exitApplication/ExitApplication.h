#pragma once

#include <string_view>

#include <pugixml.hpp>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/button/Button.h"

namespace common::exitApplication {

// The close button of the full-screen pages on a desktop: its click ends the
// application.
//
// Pages add it to their own template while it is being formatted ("elm2"), on a
// desktop only (Windows or a Linux desktop, app::onDesktop()):
//
//   void Page::formatTemplate(OVEvent& event) {
//       ExitApplication::appendTo(event.dataA.xmlNode());
//   }
class ExitApplication : public orvex::ui::elements::button::Button {
public:
    static constexpr std::string_view CLASS_NAME = "common.exitApplication.ExitApplication";
    static constexpr std::string_view ASSET = "material.exitApp.Exit";

    ExitApplication();

    // On a desktop (app::onDesktop()): appends the button node
    // <Button x="100%-60" y="20" width="" height="" content=ASSET extend=CLASS_NAME/>
    // to the template node. Elsewhere nothing. True when a node was appended.
    static bool appendTo(pugi::xml_node templateNode);
    // The same, whatever the system (for callers that decided already).
    static pugi::xml_node appendButton(pugi::xml_node templateNode);

private:
    void clicked(orvex::events::OVEvent& event);
};

}  // namespace common::exitApplication
