#pragma once
// Edits of an element's own copy of its template while it is formatted ("elm2"),
// before its children exist.

#include <initializer_list>
#include <string_view>
#include <utility>

#include <pugixml.hpp>

namespace common::courseTable {

class TemplateNode {
public:
    // The first descendant node whose name attribute is `name` (depth first), or an
    // empty node.
    static pugi::xml_node findNamed(pugi::xml_node node, std::string_view name);
    // Sets (adds or replaces) an attribute.
    static void set(pugi::xml_node node, std::string_view attribute, std::string_view value);
    // Appends a child tag with the given attributes, in order.
    static pugi::xml_node append(
        pugi::xml_node parent, std::string_view tag,
        std::initializer_list<std::pair<std::string_view, std::string_view>> attributes);
};

}  // namespace common::courseTable
