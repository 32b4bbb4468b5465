/*
 * Checks how requested byte ranges turn into concrete ones, both ends included, for a known file
 * size, and when nothing is left to serve.
 */
#include "http/ByteRanges.h"

#include <gtest/gtest.h>

namespace server::http {
namespace {

TEST(ByteRangesTest, RangesAreMadeConcreteForTheFileSize) {
    struct Case {
        ByteRanges::Requested requested;
        std::optional<ByteRanges::Concrete> expected;
    };
    const std::int64_t size = 1000;
    // As an end, -1 means up to the last byte; as a start, it makes the second number a count from
    // the end, so {-1, 50} of 1000 bytes gives 950 to 999.
    for (const Case& c : std::vector<Case>{
             {{{0, 99}}, ByteRanges::Concrete{{0, 99}}},
             {{{990, -1}}, ByteRanges::Concrete{{990, 999}}},
             {{{-1, 50}}, ByteRanges::Concrete{{950, 999}}},
             {{{-1, 5000}}, ByteRanges::Concrete{{0, 999}}},
             {{{900, 5000}}, ByteRanges::Concrete{{900, 999}}},  // the end is clamped
             {{{999, 999}}, ByteRanges::Concrete{{999, 999}}},
             {{{1000, 1100}}, std::nullopt},  // starts past the end
             {{{2000, -1}}, std::nullopt},
             {{{-1, 0}}, std::nullopt},
             {{{0, 9}, {5000, 6000}, {20, 29}}, ByteRanges::Concrete{{0, 9}, {20, 29}}},
         }) {
        EXPECT_EQ(ByteRanges::resolve(c.requested, size), c.expected);
    }
    // An empty file has no byte to give.
    EXPECT_EQ(ByteRanges::resolve({{0, 10}}, 0), std::nullopt);
}

}  // namespace
}  // namespace server::http
