/*
 * Derives a level and a year from text by searching for Chinese characters, and compares two texts
 * by those keys. Course names and grade texts differ only in how the level is found.
 */
#include "common/courseTable/CourseOrder.h"

#include <array>

namespace common::courseTable {

namespace {

// A byte search suffices for UTF-8, where a character's bytes cannot match across two others.
bool has(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Zero means equal keys, not equal texts.
int compareKeys(int levelA, int numberA, int levelB, int numberB) {
    if (levelA != levelB)
        return levelA < levelB ? -1 : 1;
    if (numberA != numberB)
        return numberA < numberB ? -1 : 1;
    return 0;
}

}  // namespace

int CourseOrder::courseLevel(std::string_view name) {
    if (has(name, "高"))
        return 3;
    if (has(name, "初"))
        return 2;
    if (has(name, "小"))
        return 1;
    return 0;
}

// Needs the full school name: "高一" gives 0 here but 3 in courseLevel().
int CourseOrder::gradeLevel(std::string_view text) {
    if (has(text, "高中"))
        return 3;
    if (has(text, "初中"))
        return 2;
    if (has(text, "小学"))
        return 1;
    return 0;
}

int CourseOrder::gradeNumber(std::string_view text) {
    static constexpr std::array<std::string_view, 6> numerals = {"一", "二", "三", "四", "五", "六"};
    for (std::size_t i = 0; i < numerals.size(); ++i)
        if (has(text, numerals[i]))
            return int(i) + 1;
    return 0;
}

// "高一" (3, 1) against "初三" (2, 3) gives 1: the level settles it.
int CourseOrder::compareCourseNames(std::string_view a, std::string_view b) {
    return compareKeys(courseLevel(a), gradeNumber(a), courseLevel(b), gradeNumber(b));
}

int CourseOrder::compareGradeTexts(std::string_view a, std::string_view b) {
    return compareKeys(gradeLevel(a), gradeNumber(a), gradeLevel(b), gradeNumber(b));
}

}  // namespace common::courseTable
