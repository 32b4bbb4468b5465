#pragma once
// The root of the course catalogue (template "common.courseTable.Page"), the content
// column of both home pages: the "getCourse" declaration, the chooser row, the
// counter and the course table. On Windows it appends, while formatted, the button
// that quits the application (top right).

#include <string_view>

#include <pugixml.hpp>

#include "orvex/ui/elements/element/Element.h"

namespace common::courseTable {

class Page : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view TEMPLATE = "common.courseTable.Page";
    static constexpr std::string_view EXIT_CLASS = "common.exitApplication.ExitApplication";
    static constexpr std::string_view EXIT_PICTURE = "material.exitApp.Exit";

    Page();

    // The exit button's tag, appended to the page's template node.
    static void appendExitButton(pugi::xml_node node);

private:
    void format(orvex::events::OVEvent& event);
};

}  // namespace common::courseTable
