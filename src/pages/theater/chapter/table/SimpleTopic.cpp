/*
 * Writes a folder's name and indentation into its row while the template is being formatted; a
 * missing node or FolderRow leaves the template as it is.
 */
#include "pages/theater/chapter/table/SimpleTopic.h"

#include "pages/theater/chapter/table/RowData.h"

namespace pages::theater::chapter::table {

SimpleTopic::SimpleTopic() {
    onFormatTemplate(this, &SimpleTopic::format);
}

void SimpleTopic::format(orvex::events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    const auto row = event.dataB.object<FolderRow>();
    if (node && row)
        setLabel(node, NAME_LABEL, row->name, number(row->x));
}

}  // namespace pages::theater::chapter::table
