/*
 * Looks a template up in the factory and creates an element from it under the given parent,
 * passing the attributes in a temporary XML node.
 */
#include "common/exercising/TemplateMaker.h"

#include <pugixml.hpp>

#include "orvex/factory/Factory.h"
#include "platform/system/Trace.h"

namespace common::exercising {

orvex::ui::elements::element::Element* makeFromTemplate(std::string_view name, platform::display::Container* parent,
                                                         TemplateAttributes attributes, const orvex::Value& data) {
    // A null parent gives null without a trace, unlike a missing template.
    if (!parent)
        return nullptr;
    auto* source = orvex::factory::Factory::instance().findTemplate(name);
    if (!source) {
        platform::system::trace("Can't find template named \"" + std::string(name) + "\"");
        return nullptr;
    }
    // The document owns the "Extension" node, so it must live until createElement returns.
    pugi::xml_document holder;
    auto extension = holder.append_child("Extension");
    for (const auto& [key, value] : attributes)
        extension.append_attribute(std::string(key).c_str()) = value.c_str();
    return source->createElement(parent, data, extension);
}

}  // namespace common::exercising
