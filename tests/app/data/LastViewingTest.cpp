// Where a last viewed video starts again.

#include "app/data/LastViewing.h"

#include <gtest/gtest.h>

namespace {

using app::data::LastViewing;

// A position strictly between 10 and duration - 10 goes back by 3, so 10.001 gives 7.001 and
// 189.999 gives 186.999; exactly 10, exactly 190, negative positions and those past the end give
// 0.
TEST(LastViewingTest, AVideoResumesThreeSecondsBackUnlessTheSavedPositionIsWithinTenSecondsOfAnEnd) {
    constexpr double duration = 200;
    struct Case {
        double position, start;
    };
    const Case cases[] = {
        {5, 0},        {10, 0},  {10.001, 7.001}, {100, 97}, {duration - 10, 0}, {duration - 10.001, 186.999},
        {duration, 0}, {250, 0}, {0, 0},          {-4, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LastViewing::resumeAt(c.position, duration), c.start) << c.position;
}

}  // namespace
