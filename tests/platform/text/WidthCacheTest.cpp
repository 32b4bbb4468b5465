#include "platform/text/WidthCache.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::text {
namespace {

TEST(WidthCache, KeepsWhatWasMeasuredLastAndStaysBounded) {
    WidthCache cache;
    EXPECT_FALSE(cache.find("word"));
    cache.insert("word", 31);
    EXPECT_EQ(cache.find("word"), 31);
    EXPECT_FALSE(cache.find("wor"));
    EXPECT_FALSE(cache.find("words"));
    cache.insert("word", 32);
    EXPECT_EQ(cache.find("word"), 32);

    const std::string long_text(WidthCache::MAX_TEXT + 1, 'x');
    cache.insert(long_text, 900);
    EXPECT_FALSE(cache.find(long_text));

    // Many more texts than slots: at most SLOTS of them are kept, each with its own width.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < 8 * WidthCache::SLOTS; ++i) cache.insert("text " + std::to_string(i), int(i));
    for (std::size_t i = 0; i < 8 * WidthCache::SLOTS; ++i) {
        if (const auto width = cache.find("text " + std::to_string(i))) {
            EXPECT_EQ(*width, int(i));
            ++kept;
        }
    }
    EXPECT_LE(kept, WidthCache::SLOTS);
    EXPECT_GT(kept, WidthCache::SLOTS / 2);
}

}  // namespace
}  // namespace platform::text
