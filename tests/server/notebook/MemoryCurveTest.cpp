/*
 * Checks the schedule that spaces out practice: a stage and the day it is next due, with gaps that
 * grow from one day to thirty.
 */
#include "notebook/MemoryCurve.h"

#include <gtest/gtest.h>

namespace server::notebook {
namespace {

using Schedule = MemoryCurve::Schedule;

TEST(MemoryCurveTest, AWrongAnswerIsDueTheNextDay) {
    EXPECT_EQ(MemoryCurve::start(100), (Schedule{0, 101}));
}

TEST(MemoryCurveTest, PractiseOnTheDueDayClimbsStepByStepToThirtyDays) {
    Schedule schedule = MemoryCurve::start(0);
    std::vector<std::int64_t> gaps;
    // Five rounds climb to the top stage; the other three stay there and repeat its gap of 30
    // days.
    for (int i = 0; i < 8; ++i) {
        std::int64_t day = schedule.dueDay;
        schedule = MemoryCurve::practise(schedule, day);
        gaps.push_back(schedule.dueDay - day);
    }
    EXPECT_EQ(gaps, (std::vector<std::int64_t>{2, 4, 7, 15, 30, 30, 30, 30}));
    EXPECT_EQ(schedule.stage, MemoryCurve::TOP_STAGE);
}

TEST(MemoryCurveTest, LatePractiseClimbsOneStepCountedFromThatDay) {
    // Stage 3 has a gap of 7 days, counted from day 25 and not from the missed day 10.
    EXPECT_EQ(MemoryCurve::practise({2, 10}, 25), (Schedule{3, 32}));
}

TEST(MemoryCurveTest, EarlyPractiseKeepsTheStepAndCountsTheGapFromThatDay) {
    // Stage 2 keeps its gap of 4 days, so 9 + 4 = 13.
    EXPECT_EQ(MemoryCurve::practise({2, 10}, 9), (Schedule{2, 13}));
    EXPECT_EQ(MemoryCurve::practise({0, 5}, 4), (Schedule{0, 5}));
}

TEST(MemoryCurveTest, StagesOutsideTheCurveAreHeldToIt) {
    // 99 is held to stage 5, giving 10 + 30 = 40; -3 counts as 0 and climbs to 1, giving 12.
    EXPECT_EQ(MemoryCurve::practise({99, 10}, 10), (Schedule{5, 40}));
    EXPECT_EQ(MemoryCurve::practise({-3, 10}, 10), (Schedule{1, 12}));
}

}  // namespace
}  // namespace server::notebook
