#pragma once
// The lower level of a drop table: opens and closes its option grid.
//
//   createTable (span, values) ... the grid (template "common.dropTable.Table") as the
//                                  last child of the document root, so it lies over
//                                  everything: at the drop table's left edge and 15
//                                  below its bottom edge (document coordinates), with
//                                  span and path (this drop table's name); the values
//                                  are its creation data
//   destroyTable () .............. removes the open grid, if any
//
// The grid also goes when the drop table is destroyed.

#include <string_view>

#include "common/dropTable/Value.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/WeakRef.h"

namespace common::dropTable {

class TableCreator : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view TABLE_TEMPLATE = "common.dropTable.Table";
    // Gap between the bottom of the box and the top of its grid.
    static constexpr double TABLE_GAP = 15;

    void createTable(int span, const ValueList& values);
    void destroyTable();

    // The open grid, or null.
    orvex::ui::elements::element::Element* table() const { return table_.get(); }
    bool isOpen() const { return bool(table_); }

protected:
    TableCreator();

private:
    void closeOnDestroy(orvex::events::OVEvent& event);

    platform::WeakRef<orvex::ui::elements::element::Element> table_;
};

}  // namespace common::dropTable
