/*
 * Checks the pure helpers behind the course table, without a stage, factory or server. The first
 * tests cover how level and year are read out of Chinese course and grade names and how those
 * results order the entries. The others cover the study ring's frame and texts, star ratings,
 * tolerant reading of JSON fields and the chooser index. Inputs are passed straight to static
 * functions, so no test depends on another or on any set-up.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/courseTable/CardFilter.h"
#include "common/courseTable/Circle.h"
#include "common/courseTable/CourseFields.h"
#include "common/courseTable/CourseOrder.h"
#include "common/courseTable/Star.h"

namespace {

using common::courseTable::CardFilter;
using common::courseTable::Circle;
using common::courseTable::CourseFields;
using common::courseTable::CourseOrder;
using common::courseTable::Star;

TEST(CourseOrderTest, CourseNamesReadTheirLevelAndYearFromSingleCharacters) {
    // Level runs from 0 for none to 3 for 高, and number is the year, 0 when there is none. "二年级一班"
    // gives 1 although 二 comes first, so position in the name does not decide the year.
    struct Case {
        const char* name;
        int level;
        int number;
    } cases[] = {
        {"高一数学", 3, 1},       {"数学", 0, 0},   {"小学三年级语文", 1, 3},
        {"初中二年级物理", 2, 2}, {"高小六", 3, 6}, {"二年级一班", 0, 1},
        {"初五", 2, 5},           {"四", 0, 4},     {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CourseOrder::courseLevel(c.name), c.level);
        EXPECT_EQ(CourseOrder::gradeNumber(c.name), c.number);
    }
    // A name without a level counts as 0 and sorts before primary school's 1.
    EXPECT_LT(CourseOrder::compareCourseNames("数学", "小学一年级数学"), 0);
    // Level outweighs year: primary year six still comes before junior year one.
    EXPECT_LT(CourseOrder::compareCourseNames("小学六年级科学", "初中一年级数学"), 0);
    EXPECT_GT(CourseOrder::compareCourseNames("高中一年级数学", "初中三年级化学"), 0);
    // Same level and year compare as equal; the subject plays no part, which leaves the order of
    // such courses to the sort.
    EXPECT_EQ(CourseOrder::compareCourseNames("初中二年级物理", "初中二年级英语"), 0);
}

TEST(CourseOrderTest, GradeEntriesUseTheTwoCharacterSchoolNames) {
    EXPECT_EQ(CourseOrder::gradeLevel("高中一年级"), 3);
    EXPECT_EQ(CourseOrder::gradeLevel("初中二年级"), 2);
    EXPECT_EQ(CourseOrder::gradeLevel("小学三年级"), 1);
    // A single character is not a school name here.
    EXPECT_EQ(CourseOrder::gradeLevel("高一"), 0);
    EXPECT_EQ(CourseOrder::gradeLevel("全部年级"), 0);
    EXPECT_EQ(CourseOrder::compareGradeTexts("全部年级", "小学一年级"), -1);
}

TEST(CourseOrderTest, RingFramePercentageAndHours) {
    // T is the video length, and the full goal is 2.5 times that. The frame moves 16 per T from
    // frame 1, so 3T gives 1 + 48 = 49, while the percentage is 3 / 2.5 = 120% and is not capped
    // at 100.
    const double T = 3600;
    struct Case {
        double studied;
        long long frame;
        const char* ratio;
    } cases[] = {{0, 1, "0%"}, {T, 17, "40%"}, {3 * T, 49, "120%"}, {2.5 * T, 41, "100%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.studied);
        EXPECT_EQ(Circle::frameOf(c.studied, T), c.frame);
        EXPECT_EQ(Circle::gotoOf(c.studied, T), "1," + std::to_string(c.frame));
        EXPECT_EQ(Circle::ratioText(c.studied, T), c.ratio);
    }
    // Truncated toward zero: 39.99...% is 39%.
    EXPECT_EQ(Circle::ratioText(T - 1, T), "39%");
    // Hours are truncated as well: 3 h 59 min 59 s shows as 3, and a 4 hour video gives a goal of
    // 4 * 2.5 = 10.
    EXPECT_EQ(Circle::timeHtml(3 * 3600 + 3599, 4 * 3600),
              "已学习<font size=\"20\"><font color=\"#f57e20\"> 3</font>/10</font> 小时");
    EXPECT_EQ(Circle::timeHtml(0, 0),
              "已学习<font size=\"20\"><font color=\"#f57e20\"> 0</font>/0</font> 小时");
    // No video length: nothing to divide by.
    EXPECT_EQ(Circle::frameOf(100, 0), 1);
    EXPECT_EQ(Circle::ratioText(100, 0), "0%");
}

TEST(CourseOrderTest, StarsOnlyForWholeRatingsFromZeroToFive) {
    EXPECT_EQ(Star::filledOf(0), 0);
    EXPECT_EQ(Star::filledOf(5), 5);
    EXPECT_EQ(Star::filledOf(3), 3);
    // Minus one marks a rating that cannot be shown, which keeps it apart from 0, a valid rating
    // with no star filled.
    EXPECT_EQ(Star::filledOf(6), -1);
    EXPECT_EQ(Star::filledOf(-1), -1);
    EXPECT_EQ(Star::filledOf(2.5), -1);
}

TEST(CourseOrderTest, FieldsReadNumbersAndTextsWhateverTheServerSent) {
    // The record mixes types on purpose: numbers sent as text, text sent as numbers, a null and a
    // word where a number belongs.
    const auto record = CourseFields::Json::parse(
        R"({"Grade":3,"Subject":"4","CourseVersion":7,"CourseTotalTime":"12.5","CourseStar":null,
            "PlanTime":"abc","CourseName":"数学","CourseID":2.0})");
    EXPECT_EQ(CourseFields::integer(record, "Grade"), 3);
    EXPECT_EQ(CourseFields::integer(record, "Subject"), 4);
    EXPECT_EQ(CourseFields::text(record, "CourseVersion"), "7");
    EXPECT_EQ(CourseFields::text(record, "Grade"), "3");
    // A whole number stored as 2.0 prints without its decimals.
    EXPECT_EQ(CourseFields::text(record, "CourseID"), "2");
    EXPECT_DOUBLE_EQ(CourseFields::number(record, "CourseTotalTime"), 12.5);
    // Null, unparsable text and a missing key all read as 0, so callers need no separate check.
    EXPECT_DOUBLE_EQ(CourseFields::number(record, "CourseStar"), 0);
    EXPECT_DOUBLE_EQ(CourseFields::number(record, "PlanTime"), 0);
    EXPECT_DOUBLE_EQ(CourseFields::number(record, "Missing"), 0);
    EXPECT_EQ(CourseFields::text(record, "Missing"), "");
    EXPECT_TRUE(CourseFields::hasVideo(record));

    // A missing Data object, a list that is not an array and a top-level array each give an empty
    // list instead of throwing.
    EXPECT_TRUE(CourseFields::courseList(CourseFields::Json::parse(R"({"State":1})")).empty());
    EXPECT_TRUE(
        CourseFields::courseList(CourseFields::Json::parse(R"({"Data":{"MyCourseList":5}})")).empty());
    // The stray 7 is dropped and the two objects around it are kept.
    EXPECT_EQ(
        CourseFields::courseList(CourseFields::Json::parse(R"({"Data":{"MyCourseList":[{},7,{}]}})")).size(),
        2u);
    EXPECT_TRUE(CourseFields::courseList(CourseFields::Json::parse("[1,2]")).empty());
}

TEST(CourseOrderTest, AChooserIndexThatIsNoNumberMeansAll) {
    EXPECT_EQ(CardFilter::indexNumber("3"), 3);
    EXPECT_EQ(CardFilter::indexNumber("0"), 0);
    // Version choosers use names as their index, so text that does not parse falls back to 0, the
    // "all" entry.
    EXPECT_EQ(CardFilter::indexNumber("人教版"), 0);
    EXPECT_EQ(CardFilter::indexNumber(""), 0);
}

}  // namespace
