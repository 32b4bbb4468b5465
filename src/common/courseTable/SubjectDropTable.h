#pragma once
// The catalogue's subject chooser ("subjectDropTable", first entry from the
// template's content): one entry per index, text SubjectName, index Subject, in order of first appearance.

#include <string>
#include <utility>

#include "common/courseTable/CourseDropTable.h"

namespace common::courseTable {

class SubjectDropTable : public CourseDropTable {
public:
    SubjectDropTable() = default;

protected:
    std::pair<std::string, std::string> entryOf(const CourseFields::Json& record) const override;
};

}  // namespace common::courseTable
