#pragma once
// Sets a node's attribute whatever the template says (adding it when missing).

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace orvex::ui::elements::layout {

inline void forceAttribute(pugi::xml_node node, std::string_view name, const char* value) {
    if (!node)
        return;
    std::string key(name);
    pugi::xml_attribute attribute = node.attribute(key.c_str());
    if (!attribute)
        attribute = node.append_attribute(key.c_str());
    attribute.set_value(value);
}

}  // namespace orvex::ui::elements::layout
