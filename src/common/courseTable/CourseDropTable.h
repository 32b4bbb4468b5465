#pragma once
// What the three catalogue choosers share: each binds itself to "getCourse" when it
// is created (it never calls it) and, on every answer, walks Data.MyCourseList in
// answer order and adds the entry of each course with video unless an entry of that
// index exists already. Entries are only ever added. An answer without the list
// adds nothing.

#include <string>
#include <utility>

#include "common/courseTable/CourseFields.h"
#include "common/dropTable/DropTable.h"
#include "orvex/ui/elements/element/DataBinding.h"

namespace common::courseTable {

class CourseDropTable : public dropTable::DropTable {
public:
    static constexpr const char* PROVIDER = "getCourse";

    // Adds the entries of one answer (what the binding does).
    void addEntries(const CourseFields::Json& answer);

protected:
    CourseDropTable();

    // The (text, index) entry of one course.
    virtual std::pair<std::string, std::string> entryOf(const CourseFields::Json& record) const = 0;
    // After the entries of an answer were added.
    virtual void arrangeEntries() {}

private:
    void answered(const orvex::ui::elements::element::DataBinding::Answer& answer,
                  const std::string& provider);
};

}  // namespace common::courseTable
