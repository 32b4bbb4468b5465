/*
 * Supplies the chooser's entry for one course record, with the course version as both text and
 * index.
 */
#include "common/courseTable/VersionDropTable.h"

namespace common::courseTable {

std::pair<std::string, std::string> VersionDropTable::entryOf(const CourseFields::Json& record) const {
    return {CourseFields::text(record, CourseFields::COURSE_VERSION),
            CourseFields::text(record, CourseFields::COURSE_VERSION)};
}

}  // namespace common::courseTable
