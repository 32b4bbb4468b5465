/*
 * Gives the chapter's rows their marker, label and table helpers. During formatting, appendMarker
 * and setLabel edit the row's template XML; afterwards, createMarker and removeMarker work on the
 * row's live children.
 */
#include "pages/theater/chapter/table/Row.h"

#include "app/data/ConfigTable.h"
#include "common/courseTable/TemplateNode.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/factory/Factory.h"
#include "platform/system/Trace.h"

namespace pages::theater::chapter::table {

using common::courseTable::TemplateNode;

pugi::xml_node Row::appendMarker(pugi::xml_node row, std::string_view marker, const std::string& x) {
    pugi::xml_node node = row.append_child(std::string(marker).c_str());
    if (!x.empty())
        TemplateNode::set(node, "x", x);
    return node;
}

// A template without this label is left unchanged, and an empty x keeps the position the template
// already has.
void Row::setLabel(pugi::xml_node row, std::string_view label, const std::string& text, const std::string& x) {
    pugi::xml_node node = TemplateNode::findNamed(row, label);
    if (!node)
        return;
    TemplateNode::set(node, "text", text);
    if (!x.empty())
        TemplateNode::set(node, "x", x);
}

std::string Row::number(double value) {
    return orvex::Value::formatNumber(value);
}

void Row::createMarker(std::string_view marker, double x) {
    const auto* source = orvex::factory::Factory::instance().findTemplate(marker);
    if (!source) {
        platform::system::trace("Can't find template named \"" + std::string(marker) + "\"");
        return;
    }
    // The position reaches the new element as an attribute of a temporary node, so holder has to
    // stay alive until createElement returns.
    pugi::xml_document holder;
    pugi::xml_node extension = holder.append_child("Extension");
    extension.append_attribute("x") = number(x).c_str();
    source->createElement(this, {}, extension);
}

// Does nothing when the row has no child of that name.
void Row::removeMarker(std::string_view name) {
    if (auto* marker = findChild(name))
        marker->removeFromStage();
}

data::TopicTable* Row::topics() {
    return data::TopicTable::instance();
}

// Gives 0 when the config table is not in the cache.
int Row::currentCourseID() {
    auto* config = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
        app::data::ConfigTable::NAME);
    return config ? config->getConfig()->currentCourseID : 0;
}

}  // namespace pages::theater::chapter::table
