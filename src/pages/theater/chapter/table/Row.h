#pragma once
// What the chapter's rows share: their markers (small templates added beside the name:
// "theater.chapter.Playing", "theater.chapter.Plus", ...) while being formatted or later,
// the lesson tables, and the course open in the theater.

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "orvex/ui/elements/element/Element.h"
#include "pages/theater/data/TopicTable.h"

namespace pages::theater::chapter::table {

class Row : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view PLAYING_TEMPLATE = "theater.chapter.Playing";
    static constexpr std::string_view PLUS_TEMPLATE = "theater.chapter.Plus";
    static constexpr std::string_view PLAYABLE_TEMPLATE = "theater.chapter.Playable";
    static constexpr std::string_view MAKING_TEMPLATE = "theater.chapter.Making";
    static constexpr std::string_view COPY_TEMPLATE = "theater.chapter.Copy";
    // The names of the markers' elements.
    static constexpr std::string_view PLAYING = "playing";
    static constexpr std::string_view PLUS = "plus";

    static constexpr std::string_view NAME_LABEL = "name";
    static constexpr std::string_view EXTENSION_LABEL = "extension";
    // A name label stands this far right of its row's head marker.
    static constexpr double NAME_INDENT = 20;

protected:
    Row() = default;

    // While formatting: a marker appended to the row's own template, at x when given.
    static pugi::xml_node appendMarker(pugi::xml_node row, std::string_view marker, const std::string& x = {});
    // Sets a label's text and, when given, its x, in the row's own template.
    static void setLabel(pugi::xml_node row, std::string_view label, const std::string& text,
                         const std::string& x = {});
    static std::string number(double value);

    // Later: a marker created on the row at x; and the row's child of that name removed.
    void createMarker(std::string_view marker, double x);
    void removeMarker(std::string_view name);

    static data::TopicTable* topics();
    static int currentCourseID();
};

}  // namespace pages::theater::chapter::table
