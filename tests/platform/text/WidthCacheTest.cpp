/*
 * Checks that the cache finds a width only for the same font, script and full text, that a newer
 * width replaces the old one, and that its size stays bounded.
 */
#include "platform/text/WidthCache.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::text {
namespace {

TEST(WidthCache, KeepsWhatWasMeasuredLastByFontAndScriptAndStaysBounded) {
    WidthCache cache;
    // Both values are equal on purpose: only the addresses tell the fonts apart.
    const int fontA = 0;
    const int fontB = 0;
    EXPECT_FALSE(cache.find(&fontA, 0, "word"));
    cache.insert(&fontA, 0, "word", 31);
    EXPECT_EQ(cache.find(&fontA, 0, "word"), 31);
    EXPECT_FALSE(cache.find(&fontA, 0, "wor"));
    EXPECT_FALSE(cache.find(&fontA, 0, "words"));
    EXPECT_FALSE(cache.find(&fontA, 1, "word"));  // another script
    EXPECT_FALSE(cache.find(&fontB, 0, "word"));  // another font
    cache.insert(&fontB, 0, "word", 40);
    cache.insert(&fontA, 0, "word", 32);
    EXPECT_EQ(cache.find(&fontA, 0, "word"), 32);
    EXPECT_EQ(cache.find(&fontB, 0, "word"), 40);
    cache.forget(&fontB);
    EXPECT_FALSE(cache.find(&fontB, 0, "word"));
    EXPECT_EQ(cache.find(&fontA, 0, "word"), 32);

    // One character over the limit: such a text is not stored at all.
    const std::string long_text(WidthCache::MAX_TEXT + 1, 'x');
    cache.insert(&fontA, 0, long_text, 900);
    EXPECT_FALSE(cache.find(&fontA, 0, long_text));

    // Many more texts than slots: at most SLOTS of them are kept, each with its own width.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < 8 * WidthCache::SLOTS; ++i)
        cache.insert(i % 2 ? &fontA : &fontB, 0, "text " + std::to_string(i), int(i));
    // Entries may have been displaced, so a miss is fine, but a hit must carry its own width.
    for (std::size_t i = 0; i < 8 * WidthCache::SLOTS; ++i) {
        if (const auto width = cache.find(i % 2 ? &fontA : &fontB, 0, "text " + std::to_string(i))) {
            EXPECT_EQ(*width, int(i));
            ++kept;
        }
    }
    EXPECT_LE(kept, WidthCache::SLOTS);
    // More than half the slots must be filled, which fails if texts crowd into a few of them.
    EXPECT_GT(kept, WidthCache::SLOTS / 2);
}

}  // namespace
}  // namespace platform::text
