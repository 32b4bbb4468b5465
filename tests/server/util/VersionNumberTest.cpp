/*
 * Checks how version texts are parsed, ordered and written back, and how a version is found at the
 * end of a user agent.
 */
#include "util/VersionNumber.h"

#include <gtest/gtest.h>

namespace server::util {
namespace {

// For valid texts only, as the result is unwrapped without a check.
VersionNumber v(const char* text) {
    return VersionNumber::parse(text).value();
}

TEST(VersionNumberTest, PartsCompareAsNumbers) {
    // As plain text "1.10.0" would sort before "1.9.0"; compared as numbers, 9 is less than 10.
    EXPECT_LT(v("1.9.0"), v("1.10.0"));
    EXPECT_LT(v("1.2"), v("1.2.1"));
    EXPECT_EQ(v("1.2"), v("1.2.0"));
    EXPECT_GT(v("2"), v("1.99.99"));
    EXPECT_EQ(v("01.2").text(), "1.2");
}

TEST(VersionNumberTest, OnlyDottedNumbersAreVersions) {
    // The last text is digits and a dot, yet its ten-digit first part is refused.
    for (const char* text : {"", "1.", ".1", "1..2", "1.2a", "v1.2", "1.2.3 ", "-1", "1234567890.1"}) {
        EXPECT_FALSE(VersionNumber::parse(text)) << text;
    }
}

TEST(VersionNumberTest, TheUserAgentEndsWithTheVersion) {
    EXPECT_EQ(VersionNumber::fromUserAgent("vantu (Windows 10 Pro) Quor 1.2.3")->text(), "1.2.3");
    EXPECT_EQ(VersionNumber::fromUserAgent("vantu (x) Quor 4.5\t ")->text(), "4.5");
    EXPECT_FALSE(VersionNumber::fromUserAgent("vantu (x) Quor 1.2.3 beta"));
    EXPECT_FALSE(VersionNumber::fromUserAgent("curl/8.0"));
}

}  // namespace
}  // namespace server::util
