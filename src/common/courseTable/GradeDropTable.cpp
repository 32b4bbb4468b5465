/*
 * Supplies the grade chooser's entries from course records and keeps them in school order.
 */
#include "common/courseTable/GradeDropTable.h"

#include "common/courseTable/CourseOrder.h"

namespace common::courseTable {

std::pair<std::string, std::string> GradeDropTable::entryOf(const CourseFields::Json& record) const {
    return {CourseFields::text(record, CourseFields::GRADE_NAME),
            CourseFields::text(record, CourseFields::GRADE)};
}

// An entry naming neither school nor year has keys 0, 0 and sorts first.
void GradeDropTable::arrangeEntries() {
    sortValues([](const dropTable::Value& a, const dropTable::Value& b) {
        return CourseOrder::compareGradeTexts(a.text, b.text);
    });
}

}  // namespace common::courseTable
