#pragma once
// The notebook's course range chooser (the drop table "typeDropTable" of notepad.Page,
// content "最近的错题:-1", selected "-1"). Once created it asks "getRange" (an empty
// parameter object, for itself only, never from the cache) and adds one entry per course
// of the answer's Data, in answer order, without a duplicate test:
// CourseName "[还有" ErrorQuestionCount "错题]", indexed by CourseId (数学[还有3错题]).

#include <string>
#include <string_view>

#include "common/dropTable/DropTable.h"
#include "orvex/ui/elements/element/DataBinding.h"

namespace pages::notepad {

class RangeDropTable : public common::dropTable::DropTable {
public:
    static constexpr const char* PROVIDER = "getRange";

    RangeDropTable();

private:
    void requestRange(orvex::events::OVEvent& event);
    void answered(const orvex::ui::elements::element::DataBinding::Answer& answer, const std::string& provider);
};

}  // namespace pages::notepad
