/*
 * Supplies the chooser's entry for one course record: the subject's name as text, the subject as
 * index.
 */
#include "common/courseTable/SubjectDropTable.h"

namespace common::courseTable {

std::pair<std::string, std::string> SubjectDropTable::entryOf(const CourseFields::Json& record) const {
    return {CourseFields::text(record, CourseFields::SUBJECT_NAME),
            CourseFields::text(record, CourseFields::SUBJECT)};
}

}  // namespace common::courseTable
