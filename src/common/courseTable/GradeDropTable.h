#pragma once
// The catalogue's grade chooser ("gradeDropTable", first entry from the
// template's content): one entry per index, text GradeName, index Grade; then every entry, "all" included, is
// sorted by school level ("高中", "初中", "小学") and year (stable).

#include <string>
#include <utility>

#include "common/courseTable/CourseDropTable.h"

namespace common::courseTable {

class GradeDropTable : public CourseDropTable {
public:
    GradeDropTable() = default;

protected:
    std::pair<std::string, std::string> entryOf(const CourseFields::Json& record) const override;
    void arrangeEntries() override;
};

}  // namespace common::courseTable
