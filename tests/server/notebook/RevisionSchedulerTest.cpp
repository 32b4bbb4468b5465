#include "notebook/RevisionScheduler.h"

#include <gtest/gtest.h>

#include "notebook/MemoryCurve.h"
#include "util/ManualClock.h"

namespace server::notebook {
namespace {

// The expected days below were worked out by hand from the model's formulas with its default
// parameters (retention 0.9, so an interval equals the stability rounded to whole days):
//   added wrong            S = w0 = 0.40255, D = w4 = 7.1949            -> interval 1
//   right a day later      R = (1 + 19/81 / 0.40255)^-0.5 = 0.7949,
//                          S = 0.40255 * (1 + e^w8 (11 - D) S^-w9 (e^(w10 (1 - R)) - 1)) = 2.265 -> 2
//   right 2 days later     S = 5.799 -> 6, then 15.176 -> 15, then 36.275 -> 36
//   wrong after 6 days     S = w11 D^-w12 ((S + 1)^w13 - 1) e^(w14 (1 - R)) = 1.507 -> 2
//   partly the next day    S = 0.834 (the Hard factor w15 on the growth) -> 1
//   right early (day 2)    R = 0.9519 instead of 0.9102 on day 3: S = 4.116 -> 4 instead of 6
//   right a week late      R = 0.7194 on day 10: S = 14.466 -> 14 instead of 6
//   wrong a week late      S = 1.238 -> 1
constexpr std::int64_t ADDED = 1709514000;  // 2024-03-04 09:00 at UTC+8
constexpr std::int64_t DAY = 86400;

using enum PracticeResult;

struct History {
    const char* name;
    std::vector<std::pair<int, PracticeResult>> results;  // days after the entry was added
    int dueDay;                                           // days after the entry was added
};

class RevisionSchedulerTest : public ::testing::TestWithParam<History> {
protected:
    util::ManualClock clock{ADDED};
    util::Calendar calendar{480};
    RevisionScheduler scheduler{clock, calendar};
    std::int64_t addedDay = calendar.day(ADDED);
};

TEST_P(RevisionSchedulerTest, NextRevisionFollowsTheHistory) {
    const History& history = GetParam();
    RevisionState state = scheduler.start();
    std::vector<Review> log;
    for (auto [days, result] : history.results) {
        clock.set(ADDED + days * DAY);
        state = scheduler.record(state, result);
        log.push_back({clock.now(), result});
    }
    EXPECT_EQ(state.dueDay - addedDay, history.dueDay);
    EXPECT_EQ(scheduler.replay(ADDED, log), state);
}

INSTANTIATE_TEST_SUITE_P(
    Histories, RevisionSchedulerTest,
    ::testing::Values(
        History{"New", {}, 1}, History{"RightOnce", {{1, Right}}, 3},
        History{"RightFourTimesOnTheDueDays", {{1, Right}, {3, Right}, {9, Right}, {24, Right}}, 60},
        History{"WrongAfterRightTwice", {{1, Right}, {3, Right}, {9, Wrong}}, 11},
        History{"PartlyRight", {{1, Partly}}, 2}, History{"PartlyAfterRight", {{1, Right}, {3, Partly}}, 6},
        History{"RightADayEarly", {{1, Right}, {2, Right}}, 6},
        History{"RightAfterAWeekSkipped", {{1, Right}, {10, Right}}, 24},
        History{"WrongAfterAWeekSkipped", {{1, Right}, {10, Wrong}}, 11},
        History{"WrongTwice", {{1, Wrong}, {2, Wrong}}, 3},
        History{"SecondResultOfADayChangesNothing", {{1, Right}, {1, Wrong}}, 3},
        History{"ResultOnTheDayItWasAddedChangesNothing", {{0, Right}}, 1},
        History{"IntervalStopsAtTheLongest",
                {{1, Right},
                 {3, Right},
                 {9, Right},
                 {24, Right},
                 {60, Right},
                 {142, Right},
                 {319, Right},
                 {684, Right}},
                1049}),
    [](const ::testing::TestParamInfo<History>& test) { return std::string(test.param.name); });

TEST(RevisionScheduler, RightAnswerGrowsStabilityAndWrongRaisesDifficulty) {
    util::ManualClock clock{ADDED};
    util::Calendar calendar{480};
    RevisionScheduler scheduler{clock, calendar};
    RevisionState added = scheduler.start();
    EXPECT_NEAR(added.memory.stability, 0.40255, 1e-9);
    EXPECT_NEAR(added.memory.difficulty, 7.1949, 1e-9);
    clock.advanceDays(1);
    // D: no step for Good, then 0.46 % back towards D0(Easy) = w4 - e^(3 w5) + 1 = 3.2245.
    RevisionState right = scheduler.record(added, Right);
    EXPECT_NEAR(right.memory.stability, 2.2650, 1e-3);
    EXPECT_NEAR(right.memory.difficulty, 7.1766, 1e-3);
    clock.advanceDays(2);
    // D: step w6 * 2 * (10 - D) / 9 = 0.9163 up, then the same reversion.
    RevisionState wrong = scheduler.record(right, Wrong);
    EXPECT_NEAR(wrong.memory.stability, 0.8028, 1e-3);
    EXPECT_NEAR(wrong.memory.difficulty, 8.0705, 1e-3);
}

TEST(RevisionScheduler, DaysAreCalendarDaysOfTheSchoolsZone) {
    // Added at 23:50 and revised at 00:10 the next morning, local time: a day later.
    util::ManualClock clock{1709567400};  // 2024-03-04 23:50 at UTC+8
    util::Calendar calendar{480};
    RevisionScheduler scheduler{clock, calendar};
    RevisionState added = scheduler.start();
    EXPECT_EQ(added.dueDay, calendar.day(clock.now()) + 1);
    clock.advance(20 * 60);
    RevisionState right = scheduler.record(added, Right);
    EXPECT_EQ(right.lastReviewDay, added.dueDay);
    EXPECT_EQ(right.dueDay - right.lastReviewDay, 2);
}

TEST(RevisionScheduler, DesiredRetentionSetsHowFarRecallMayFall) {
    // At 0.8 the interval is S / (19/81) * (0.8^-2 - 1) = 2.398 S: 2.265 -> 5.43 -> 5 days, then R after
    // those 5 days is 0.812 and S grows to 10.063 -> 24.13 -> 24 days.
    util::ManualClock clock{ADDED};
    util::Calendar calendar{480};
    RevisionScheduler scheduler{clock, calendar, {.desiredRetention = 0.8}};
    RevisionState state = scheduler.start();
    EXPECT_EQ(state.dueDay - state.lastReviewDay, 1);
    clock.advanceDays(1);
    state = scheduler.record(state, Right);
    EXPECT_EQ(state.dueDay - state.lastReviewDay, 5);
    clock.advanceDays(5);
    state = scheduler.record(state, Right);
    EXPECT_EQ(state.dueDay - state.lastReviewDay, 24);
}

class OldCurveTest : public ::testing::Test {
protected:
    util::ManualClock clock{ADDED};
    util::Calendar calendar{480};
    RevisionScheduler scheduler{clock, calendar};
};

TEST_F(OldCurveTest, AnEntryKeepsItsDueDayAndItsStepsGap) {
    for (int stage = 0; stage <= MemoryCurve::TOP_STAGE; ++stage) {
        int gap = MemoryCurve::INTERVALS[static_cast<std::size_t>(stage)];
        RevisionState state = scheduler.fromOldCurve(stage, 500);
        EXPECT_EQ(state.dueDay, 500) << stage;
        EXPECT_EQ(state.lastReviewDay, 500 - gap) << stage;
        EXPECT_EQ(state.memory.stability, gap) << stage;
        EXPECT_EQ(scheduler.intervalDays(state.memory.stability), gap) << stage;
    }
}

TEST_F(OldCurveTest, AnswersOnTheDueDayContinueFromTheStep) {
    // Recall on the due day is 0.9 at every step, so a right answer multiplies the gap by
    // 1 + e^w8 (11 - 7.1949) gap^-w9 (e^(0.1 w10) - 1): 1 -> 2.915, 2 -> 5.527, 4 -> 10.495,
    // 7 -> 17.633, 15 -> 35.806, 30 -> 68.311; a wrong one falls to 0.446, 0.753, 1.196, 1.667,
    // 2.492, 3.455.
    const int right[] = {3, 6, 10, 18, 36, 68};
    const int wrong[] = {1, 1, 1, 2, 2, 3};
    for (int stage = 0; stage <= MemoryCurve::TOP_STAGE; ++stage) {
        RevisionState state = scheduler.fromOldCurve(stage, 500);
        EXPECT_EQ(scheduler.recordOn(state, Right, 500).dueDay, 500 + right[stage]) << stage;
        EXPECT_EQ(scheduler.recordOn(state, Wrong, 500).dueDay, 500 + wrong[stage]) << stage;
    }
}

TEST_F(OldCurveTest, AWrongAnswerLongAfterTheDueDayNeverRaisesStability) {
    // Sixty days after the 1-day step, recall is (1 + 19/81 * 60)^-0.5 = 0.2576 and the lapse formula
    // gives 1.918 days, more than the 1 day the memory had: it stays at 1.
    RevisionState state = scheduler.recordOn(scheduler.fromOldCurve(0, 500), Wrong, 559);
    EXPECT_EQ(state.memory.stability, 1.0);
    EXPECT_EQ(state.dueDay, 560);
}

TEST_F(OldCurveTest, AnEntryPractisedOnTheCurveMovesOverUnchanged) {
    MemoryCurve::Schedule curve = MemoryCurve::start(100);
    curve = MemoryCurve::practise(curve, 101);
    curve = MemoryCurve::practise(curve, 104);  // late: climbs to the 4-day step, due on day 108
    RevisionState state = scheduler.fromOldCurve(curve.stage, curve.dueDay);
    EXPECT_EQ(state.dueDay, 108);
    EXPECT_EQ(state.lastReviewDay, 104);
    EXPECT_EQ(scheduler.fromOldCurve(99, 40), scheduler.fromOldCurve(MemoryCurve::TOP_STAGE, 40));
    EXPECT_EQ(scheduler.fromOldCurve(-2, 40), scheduler.fromOldCurve(0, 40));
}

}  // namespace
}  // namespace server::notebook
