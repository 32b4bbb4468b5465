/*
 * Checks the error page in two ways: the date text it makes from a millisecond time, and the
 * labels and button its template places. The date cases run once per time zone through the
 * environment, while the template case builds the page in a shell bed and loads an error into it.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

#include "app/shell/ShellBed.h"
#include "orvex/ui/elements/button/Button.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/error/Page.h"
#include "support/TempDir.h"

namespace {

using pages::error::Page;

// The zone strings follow POSIX, where the sign is the reverse of the printed offset: "CST-8" is
// eight hours east and prints +0800, "EST5" prints -0500.
struct Zone {
    const char* tz;
    std::int64_t ms;
    const char* text;
};

class LongDate : public ::testing::TestWithParam<Zone> {};

TEST_P(LongDate, IsWeekdayMonthDayTimeZoneAndYear) {
    test::ScopedEnv zone("TZ", GetParam().tz);
    // The C library keeps the zone it read before, so it has to be told to read TZ again.
    tzset();
    EXPECT_EQ(Page::longDateText(GetParam().ms), GetParam().text);
}

// The last value is 11:32:46 UTC on December 23; five hours less gives 06:32:46.
INSTANTIATE_TEST_SUITE_P(Zones, LongDate,
                         ::testing::Values(Zone{"UTC0", 0, "Thu Jan 1 00:00:00 GMT+0000 1970"},
                                           Zone{"CST-8", 0, "Thu Jan 1 08:00:00 GMT+0800 1970"},
                                           Zone{"EST5", 1798025566000, "Wed Dec 23 06:32:46 GMT-0500 2026"}));

TEST(ErrorPageTemplate, ShowsTheTextsRightOfTheMiddleWithAnUnnamedTryAgainButton) {
    shell_test::ShellBed bed;
    auto* root = bed.makeRoot();
    auto* page = dynamic_cast<Page*>(bed.factory.findTemplate("error.Page")->createElement(root));
    ASSERT_TRUE(page);
    page->load("#-1，Null data was received.", "Course/GetCourse");
    struct Line {
        const char* name;
        double y;
    };
    // The lines sit 30 apart at 305, 335 and 365, counted up from 450.
    for (const Line& line : {Line{"time", 450 - 145}, Line{"method", 450 - 115}, Line{"error", 450 - 85}}) {
        auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(page->findChild(line.name));
        ASSERT_TRUE(label) << line.name;
        EXPECT_GT(label->x(), 800) << line.name;
        EXPECT_DOUBLE_EQ(label->y(), line.y) << line.name;
        EXPECT_EQ(label->getColor(), 0xccccccu);
    }
    auto* time = dynamic_cast<orvex::ui::elements::label::Label*>(page->findChild("time"));
    EXPECT_TRUE(std::regex_match(
        time->getText(), std::regex("时间：[A-Z][a-z]{2} [A-Z][a-z]{2} [0-9]{1,2} [0-9]{2}:[0-9]{2}:[0-9]{2} "
                                    "GMT[+-][0-9]{4} [0-9]{4}")))
        << time->getText();
    // The button has no name in the template, so it is looked up by type. It must still come out
    // with a name that is not empty.
    orvex::ui::elements::button::Button* button = nullptr;
    for (int i = 0; i < page->numChildren(); ++i)
        if (auto* b = dynamic_cast<orvex::ui::elements::button::Button*>(page->getChildAt(i)))
            button = b;
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->name().empty());
    EXPECT_DOUBLE_EQ(button->y(), 490);
}

}  // namespace
