// The learning record's pure parts: how a span's played time falls on the days of the server's
// zone, and how covered ranges of a video unite.
#include <gtest/gtest.h>

#include "study/Coverage.h"
#include "study/StudyDays.h"

namespace server::testing {
namespace {

using study::StudyDays;
using Share = StudyDays::Share;

// 2024-03-05 00:00 in UTC+8, in milliseconds; its day number.
constexpr std::int64_t MIDNIGHT = 1709568000'000;
// Days since 1 January 1970, counted in local time: (1709568000 + 8 * 3600) / 86400 = 19787.
constexpr std::int64_t DAY = 19787;

// Each day gets the part of the played time that matches its part of the span: with 30 of 120
// seconds before midnight, 120'000 played gives 30'000 and 90'000.
TEST(StudyDaysTest, PlayedTimeFallsOnTheDaysOfTheSpanInProportion) {
    // The offset is in minutes east of UTC, so 480 is eight hours.
    const util::Calendar calendar(480);
    struct Case {
        const char* what;
        std::int64_t start;
        // Exclusive: a span that ends exactly at midnight gives the new day no share.
        std::int64_t end;
        // Independent of the span's length; at double speed it is twice as long.
        std::int64_t played;
        std::vector<Share> expected;
    };
    // The edge cases: 1'000 over a span of 3 ms, one of them before midnight, splits into 333 and
    // 667, so no millisecond is lost. A span without length gives everything to the day of its
    // instant, and with nothing played both days are still listed, with 0.
    const Case cases[] = {
        {"within the afternoon", MIDNIGHT - 36'000'000, MIDNIGHT - 35'000'000, 900'000, {{DAY - 1, 900'000}}},
        {"the last second before midnight", MIDNIGHT - 1'000, MIDNIGHT, 1'000, {{DAY - 1, 1'000}}},
        {"from midnight on", MIDNIGHT, MIDNIGHT + 60'000, 60'000, {{DAY, 60'000}}},
        {"across midnight, a quarter before",
         MIDNIGHT - 30'000,
         MIDNIGHT + 90'000,
         120'000,
         {{DAY - 1, 30'000}, {DAY, 90'000}}},
        {"across midnight at double speed",
         MIDNIGHT - 60'000,
         MIDNIGHT + 60'000,
         240'000,
         {{DAY - 1, 120'000}, {DAY, 120'000}}},
        {"shares that do not divide evenly still add up",
         MIDNIGHT - 1,
         MIDNIGHT + 2,
         1'000,
         {{DAY - 1, 333}, {DAY, 667}}},
        {"a whole day from noon to noon",
         MIDNIGHT - 43'200'000,
         MIDNIGHT + 43'200'000,
         7'200'000,
         {{DAY - 1, 3'600'000}, {DAY, 3'600'000}}},
        {"a span without length, at midnight", MIDNIGHT, MIDNIGHT, 4'000, {{DAY, 4'000}}},
        {"nothing played", MIDNIGHT - 30'000, MIDNIGHT + 30'000, 0, {{DAY - 1, 0}, {DAY, 0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StudyDays::share(c.start, c.end, c.played, calendar), c.expected) << c.what;
    }
}

TEST(StudyDaysTest, TheZoneDecidesTheDay) {
    // 23:30 on 4 March in UTC+8 is 15:30 UTC, the same day, and 4 March 10:30 in UTC-5; 00:30
    // on 5 March in UTC+8 is 4 March in both others.
    const std::int64_t lateEvening = MIDNIGHT - 1'800'000;
    const std::int64_t afterMidnight = MIDNIGHT + 1'800'000;
    // UTC+8, UTC and UTC-5, in minutes.
    for (int offset : {480, 0, -300}) {
        const util::Calendar calendar(offset);
        // The minute crosses midnight in none of the three zones, so the first share is the whole
        // of it.
        std::int64_t evening = StudyDays::share(lateEvening, lateEvening + 60'000, 60'000, calendar)[0].day;
        std::int64_t night = StudyDays::share(afterMidnight, afterMidnight + 60'000, 60'000, calendar)[0].day;
        EXPECT_EQ(evening, DAY - 1) << offset;
        // Only in UTC+8 does midnight lie between the two moments.
        EXPECT_EQ(night, offset == 480 ? DAY : DAY - 1) << offset;
    }
}

// The result is in ascending order with a real gap between neighbours, whatever the order of the
// input; ranges that merely touch become one.
TEST(CoverageTest, RangesUniteIntoOrderedRangesApart) {
    using R = store::CoveredRange;
    struct Case {
        const char* what;
        std::vector<R> ranges;
        std::vector<R> expected;
        // The time covered once: for the two ranges that stay apart, 1'000 + 1'500 = 2'500.
        std::int64_t length;
    };
    const Case cases[] = {
        {"nothing", {}, {}, 0},
        {"the same range twice adds nothing", {{0, 5'000}, {0, 5'000}}, {{0, 5'000}}, 5'000},
        {"overlapping, given backwards", {{4'000, 9'000}, {0, 5'000}}, {{0, 9'000}}, 9'000},
        {"touching ranges join", {{0, 5'000}, {5'000, 7'000}}, {{0, 7'000}}, 7'000},
        {"one inside another", {{0, 10'000}, {2'000, 3'000}}, {{0, 10'000}}, 10'000},
        {"apart ranges stay apart", {{8'000, 9'500}, {0, 1'000}}, {{0, 1'000}, {8'000, 9'500}}, 2'500},
        {"empty ranges are dropped", {{3'000, 3'000}, {1'000, 2'000}}, {{1'000, 2'000}}, 1'000},
        {"a range joining two", {{0, 1'000}, {5'000, 6'000}, {500, 5'500}}, {{0, 6'000}}, 6'000},
    };
    for (const Case& c : cases) {
        auto united = study::Coverage::unite(c.ranges);
        EXPECT_EQ(united, c.expected) << c.what;
        // Measured on the united ranges, where no overlap is left to count twice.
        EXPECT_EQ(study::Coverage::length(united), c.length) << c.what;
    }
}

}  // namespace
}  // namespace server::testing
