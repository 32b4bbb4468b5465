#pragma once
// The catalogue's version chooser ("versionDropTable", first entry from the
// template's content): one entry per index, text and index CourseVersion, in order of first appearance.

#include <string>
#include <utility>

#include "common/courseTable/CourseDropTable.h"

namespace common::courseTable {

class VersionDropTable : public CourseDropTable {
public:
    VersionDropTable() = default;

protected:
    std::pair<std::string, std::string> entryOf(const CourseFields::Json& record) const override;
};

}  // namespace common::courseTable
