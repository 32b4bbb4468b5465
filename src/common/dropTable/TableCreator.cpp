/*
 * Opens and closes the option grid of a drop table. The grid is built from a template in the
 * document's space, just below the box, and learns its span, position and owner's name from an
 * extension node. table_ refers to the open grid, which is closed before another opens and when
 * the owner is destroyed.
 */
#include "common/dropTable/TableCreator.h"

#include <memory>
#include <string>

#include <pugixml.hpp>

#include "orvex/core/Value.h"
#include "orvex/factory/Factory.h"
#include "orvex/factory/Template.h"
#include "platform/system/Trace.h"

namespace common::dropTable {

using orvex::factory::Factory;

TableCreator::TableCreator() {
    onDestroy(this, &TableCreator::closeOnDestroy);
}

void TableCreator::createTable(int span, const ValueList& values) {
    destroyTable();
    auto& factory = Factory::instance();
    auto* document = factory.document();
    const auto* source = factory.findTemplate(TABLE_TEMPLATE);
    if (!document || !source) {
        platform::system::trace("Can't find template named \"" + std::string(TABLE_TEMPLATE) + "\"");
        return;
    }
    // The box's left edge and bottom edge by its own geometry, in the document's space.
    const auto corner = document->globalToLocal(localToGlobal({0, height()}));
    // The extension node is only a handle into holder, which therefore has to live until
    // createElement has returned.
    pugi::xml_document holder;
    auto extension = holder.append_child("Extension");
    extension.append_attribute("x") = orvex::Value::formatNumber(corner.x).c_str();
    extension.append_attribute("y") = orvex::Value::formatNumber(corner.y + TABLE_GAP).c_str();
    extension.append_attribute("span") = std::to_string(span).c_str();
    extension.append_attribute("path") = name().c_str();
    // The grid gets its own copy: the values may change while it is open.
    auto snapshot = std::make_shared<ValueList>();
    // Each Value is copied, not just its shared pointer; otherwise a later selectValue would
    // change the flags in the grid's list as well.
    for (const auto& value : values) snapshot->push_back(std::make_shared<Value>(*value));
    table_ = source->createElement(document, orvex::Value::object(snapshot), extension);
}

void TableCreator::destroyTable() {
    // Does nothing while no grid is open, so callers need not check first.
    if (auto* table = table_.get()) {
        table_.reset();
        table->removeFromStage();
    }
}

void TableCreator::closeOnDestroy(orvex::events::OVEvent&) {
    destroyTable();
}

}  // namespace common::dropTable
