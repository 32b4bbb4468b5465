/*
 * Checks that added time ranges are kept as an ordered union, and that this union can be written
 * as JSON and read again.
 */
#include "app/record/CoveredRanges.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using app::record::CoveredRanges;
using Ranges = std::vector<CoveredRanges::Range>;

struct UnionCase {
    const char* what;
    Ranges added;
    Ranges united;
};

TEST(CoveredRangesTest, RangesAreUnitedWhereTheyOverlapOrTouch) {
    const UnionCase cases[] = {
        {"apart, given in any order", {{20, 25}, {0, 3}}, {{0, 3}, {20, 25}}},
        {"touching at a pause", {{0, 4}, {4, 8}}, {{0, 8}}},
        {"seek back over what was played", {{0, 10}, {2, 6}}, {{0, 10}}},
        {"one bridging two", {{0, 2}, {5, 7}, {1, 6}}, {{0, 7}}},
        {"empty and reversed add nothing", {{3, 3}, {5, 4}}, {}},
    };
    for (const auto& c : cases) {
        CoveredRanges covered;
        for (const auto& [start, end] : c.added) covered.add(start, end);
        EXPECT_EQ(covered.ranges(), c.united) << c.what;
    }
}

TEST(CoveredRangesTest, TheJsonFormRoundsToMillisecondsAndReadsBack) {
    CoveredRanges covered;
    covered.add(0.0004, 2.00049);
    covered.add(30, 31.5);
    EXPECT_EQ(covered.toJson().dump(), "[[0.0,2.0],[30.0,31.5]]");
    // Rounding belongs to the JSON text alone: the first range is written as 0.0 to 2.0, yet
    // seconds() still counts its unrounded 2.00009 plus 1.5.
    EXPECT_DOUBLE_EQ(covered.seconds(), 2.00049 - 0.0004 + 1.5);
    // The pair with a string and the reversed pair are skipped one by one, so the valid pair after
    // them is still read.
    const auto read =
        CoveredRanges::fromJson(nlohmann::ordered_json::parse(R"([[0,2],[5,"x"],[9,8],[30,31.5]])"));
    EXPECT_EQ(read.ranges(), (Ranges{{0, 2}, {30, 31.5}}));
}

}  // namespace
