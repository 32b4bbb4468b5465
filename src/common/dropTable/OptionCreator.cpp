/*
 * Turns the grid's list of values into option tags in its template node, before the children are
 * created from that node. Each tag carries the owning drop table's name, so an option can address
 * its owner by event and needs no pointer to it.
 */
#include "common/dropTable/OptionCreator.h"

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "common/dropTable/Value.h"
#include "orvex/ui/elements/property/PropertyName.h"
#include "orvex/ui/elements/property/PropertyValue.h"

namespace common::dropTable {

using orvex::ui::elements::property::PropertyName;
using orvex::ui::elements::property::PropertyValue;

OptionCreator::OptionCreator() {
    onFormatTemplate(this, &OptionCreator::appendOptions);
}

void OptionCreator::appendOptions(orvex::events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    auto values = event.dataB.object<ValueList>();
    if (!node || !values)
        return;
    // pugixml reads a missing attribute as an empty string, so path is then empty and no null
    // check is needed.
    const std::string path = node.attribute(std::string(PropertyName::PATH).c_str()).value();
    const std::string tag(OPTION_TEMPLATE);
    for (const auto& value : *values) {
        pugi::xml_node option = node.append_child(tag.c_str());
        // The zeros are only starting values: OptionTable sets the real positions after the
        // options have sized themselves to their labels.
        option.append_attribute("x") = "0";
        option.append_attribute("y") = "0";
        option.append_attribute(std::string(PropertyName::ID).c_str()) = value->index.c_str();
        option.append_attribute(std::string(PropertyName::TEXT).c_str()) = value->text.c_str();
        option.append_attribute(std::string(PropertyName::SELECTED).c_str()) =
            std::string(value->selected ? PropertyValue::TRUE : PropertyValue::FALSE).c_str();
        option.append_attribute(std::string(PropertyName::PATH).c_str()) = path.c_str();
    }
}

}  // namespace common::dropTable
