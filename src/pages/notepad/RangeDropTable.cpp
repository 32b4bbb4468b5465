/*
 * Fills the range chooser with one value per course, requested once the children exist. A failed
 * answer or one without a Data array adds nothing, so whatever the chooser already holds remains.
 */
#include "pages/notepad/RangeDropTable.h"

#include <nlohmann/json.hpp>

#include "common/courseTable/CourseFields.h"

namespace pages::notepad {

using common::courseTable::CourseFields;

RangeDropTable::RangeDropTable() {
    bindDataInput(PROVIDER, [this](const auto& answer, const std::string& provider) { answered(answer, provider); });
    onAfterCreateChildren(this, &RangeDropTable::requestRange);
}

void RangeDropTable::requestRange(orvex::events::OVEvent&) {
    outputData(nlohmann::ordered_json::object(), PROVIDER, false, false);
}

void RangeDropTable::answered(const orvex::ui::elements::element::DataBinding::Answer& answer,
                              const std::string&) {
    if (!answer || !answer->is_object())
        return;
    auto data = answer->find("Data");
    if (data == answer->end() || !data->is_array())
        return;
    for (const auto& course : *data) {
        // One malformed record is passed over without losing the others.
        if (!course.is_object())
            continue;
        // A course 数学 with 3 wrong questions reads 数学[还有3错题], and its CourseId goes along as the
        // second argument.
        addValue(CourseFields::text(course, "CourseName") + "[还有" +
                     CourseFields::text(course, "ErrorQuestionCount") + "错题]",
                 CourseFields::text(course, "CourseId"));
    }
}

}  // namespace pages::notepad
