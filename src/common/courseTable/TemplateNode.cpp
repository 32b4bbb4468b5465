/*
 * Searches and edits pugixml template trees. Nodes are light handles, so edits reach the caller's
 * document although nodes are passed by value.
 */
#include "common/courseTable/TemplateNode.h"

#include <string>

namespace common::courseTable {

pugi::xml_node TemplateNode::findNamed(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        // A missing attribute reads as "", so the second test keeps unnamed nodes from matching an
        // empty name.
        if (std::string_view(child.attribute("name").value()) == name && child.attribute("name"))
            return child;
        // A child's whole subtree comes before its next sibling: a deep match in the first child
        // beats a direct match in the second.
        if (auto found = findNamed(child, name))
            return found;
    }
    return {};
}

void TemplateNode::set(pugi::xml_node node, std::string_view attribute, std::string_view value) {
    // pugixml needs null-terminated text, which a string_view does not promise.
    const std::string key(attribute);
    pugi::xml_attribute existing = node.attribute(key.c_str());
    if (!existing)
        existing = node.append_attribute(key.c_str());
    existing = std::string(value).c_str();
}

pugi::xml_node TemplateNode::append(
    pugi::xml_node parent, std::string_view tag,
    std::initializer_list<std::pair<std::string_view, std::string_view>> attributes) {
    pugi::xml_node child = parent.append_child(std::string(tag).c_str());
    for (const auto& [key, value] : attributes)
        child.append_attribute(std::string(key).c_str()) = std::string(value).c_str();
    return child;
}

}  // namespace common::courseTable
