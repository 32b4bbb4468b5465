/*
 * Fills a chooser from each course answer, leaving the entry's content and the final arrangement
 * to subclasses.
 */
#include "common/courseTable/CourseDropTable.h"

namespace common::courseTable {

CourseDropTable::CourseDropTable() {
    bindDataInput(PROVIDER,
                  [this](const auto& answer, const std::string& provider) { answered(answer, provider); });
}

void CourseDropTable::addEntries(const CourseFields::Json& answer) {
    const auto* list = CourseFields::courseArray(answer);
    if (!list)
        return;
    for (const auto& record : *list) {
        if (!record.is_object() || !CourseFields::hasVideo(record))
            continue;
        auto [text, index] = entryOf(record);
        // The first course with an index decides its text; later courses with that index change
        // nothing.
        if (!findValueByIndex(index))
            addValue(text, index);
    }
    // Runs even when no entry was new, but not when the answer has no list.
    arrangeEntries();
}

void CourseDropTable::answered(const orvex::ui::elements::element::DataBinding::Answer& answer,
                               const std::string&) {
    if (answer)
        addEntries(*answer);
}

}  // namespace common::courseTable
