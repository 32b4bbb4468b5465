#pragma once
// The school order of the catalogue: level first (none, primary, junior, senior),
// then the year (first to sixth), both read from a text.
//
//   courseLevel ..... of a course name, by single characters: 3 "高", else 2 "初",
//                     else 1 "小", else 0
//   gradeLevel ...... of a grade chooser's entry, by school names: 3 "高中", else 2
//                     "初中", else 1 "小学", else 0
//   gradeNumber ..... 1 "一", else 2 "二", ... 6 "六", else 0, wherever it stands
//                     (tested in that order: "二年级一班" is 1)

#include <string_view>

namespace common::courseTable {

class CourseOrder {
public:
    static int courseLevel(std::string_view name);
    static int gradeLevel(std::string_view text);
    static int gradeNumber(std::string_view text);

    // Negative, zero or positive: a before, level with, or after b.
    static int compareCourseNames(std::string_view a, std::string_view b);
    static int compareGradeTexts(std::string_view a, std::string_view b);
};

}  // namespace common::courseTable
