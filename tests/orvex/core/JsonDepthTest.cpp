#include <gtest/gtest.h>

#include <string>

#include "orvex/core/JsonDepth.h"

namespace {

std::string nested(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']');
}

TEST(JsonDepth, CountsBracketsOutsideStringsOnly) {
    struct Case {
        std::string text;
        int limit;
        bool deeper;
    };
    const Case cases[] = {
        {nested(3), 3, false},
        {nested(4), 3, true},
        {R"({"a":[{"b":1}]})", 3, false},
        {R"({"a":"[[[[[[[["})", 1, false},       // brackets inside a string
        {R"({"a":"\"[[[[[[[["})", 1, false},     // an escaped quote does not end the string
        {R"({"a":"\\"}[[[[)", 1, true},          // an escaped backslash does
        {"]]]]" + nested(2), 2, false},          // stray closers never go below zero
        {"", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(orvex::core::jsonNestsDeeperThan(c.text, c.limit), c.deeper);
    }
}

TEST(JsonDepth, AnAnswerNestedTensOfThousandsDeepIsRefused) {
    EXPECT_TRUE(orvex::core::jsonNestsDeeperThan(nested(60000)));
    EXPECT_FALSE(orvex::core::jsonNestsDeeperThan(nested(orvex::core::MAX_JSON_DEPTH)));
}

}  // namespace
