/*
 * Checks that a count of seconds since the epoch prints as a UTC time of day, with and without
 * seconds, by running one parameterised test over a table of examples.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "common/date/DatePrinter.h"

namespace {

using common::date::DatePrinter;

struct Clock {
    std::int64_t seconds;
    const char* longText;
    const char* text;
};

class DatePrinting : public ::testing::TestWithParam<Clock> {};

// Both forms come from the same input. The short one cuts the seconds off without rounding, so 59
// prints as "00:00", and -1 wraps back to the last second of the day.
TEST_P(DatePrinting, GivesTheUtcClockTimeThatManySecondsAfterTheEpoch) {
    EXPECT_EQ(DatePrinter::instance().printLongText(GetParam().seconds), GetParam().longText);
    EXPECT_EQ(DatePrinter::instance().printText(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Examples, DatePrinting,
                         ::testing::Values(Clock{0, "00:00:00", "00:00"}, Clock{59, "00:00:59", "00:00"},
                                           Clock{3661, "01:01:01", "01:01"}, Clock{5400, "01:30:00", "01:30"},
                                           Clock{90000, "01:00:00", "01:00"},  // 25 hours wrap to 1
                                           Clock{86399, "23:59:59", "23:59"},
                                           Clock{36000, "10:00:00", "10:00"},
                                           Clock{-1, "23:59:59", "23:59"}));  // the clock before the epoch

}  // namespace
