// The download page: the choosers' course list, the way back, and the free space.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/dropTable/DropTable.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/download/page/PageBed.h"

namespace {

using download_page_test::PageBed;
using pages::download::VolumeChecker;
using Strings = std::vector<std::string>;

class DownloadPageTest : public ::testing::Test {
protected:
    // The source is static and would carry over into the next test, while the lambda set below
    // refers to a local variable of its own test.
    void TearDown() override { VolumeChecker::setSpaceSource(nullptr); }
    std::string volume() const {
        auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(bed.button("volume"));
        return label ? label->getText() : "<none>";
    }
    PageBed bed;
};

TEST_F(DownloadPageTest, NoTaskGivesAnEmptyListWhoseButtonsDoNothing) {
    bed.open();
    ASSERT_NE(bed.table(), nullptr);
    EXPECT_EQ(bed.table()->numberObjects(), 0);
    EXPECT_EQ(bed.courseRequests(), Strings{R"({"PageNumber":1,"PageSize":1000})"});
    for (const char* name : {"select_all_task", "start_tasks", "stop_tasks", "delete_tasks"}) {
        // Each button is pressed with no task present, and the frames afterwards give a delayed
        // effect time to appear before the lists are checked.
        bed.clickOn(bed.button(name));
        bed.frames(3);
    }
    EXPECT_EQ(bed.table()->numberObjects(), 0);
    EXPECT_TRUE(bed.director.tasks().empty());
    EXPECT_TRUE(bed.loader.isIdle());
    EXPECT_TRUE(bed.heard.empty());
}

TEST_F(DownloadPageTest, TheChoosersGetTheCoursesBroadcast) {
    bed.open();
    auto* versions = dynamic_cast<common::dropTable::DropTable*>(bed.button("versionDropTable"));
    ASSERT_NE(versions, nullptr);
    EXPECT_NE(versions->findValueByIndex("人教版"), nullptr);
    EXPECT_NE(versions->findValueByIndex("苏教版"), nullptr);
}

TEST_F(DownloadPageTest, GoingBackAsksForTheCoursesAgainAndTurnsBack) {
    bed.open();
    bed.clickOn(bed.button("goBack"));
    ASSERT_TRUE(bed.settle());
    // Opening the page made the first request, and going back makes the second.
    EXPECT_EQ(bed.courseRequests().size(), 2u);
    EXPECT_EQ(bed.heard, Strings{"pag3"});
}

TEST_F(DownloadPageTest, FreeSpaceInGibibytesWithOneDecimalRefreshedEveryMinute) {
    std::optional<std::uint64_t> free = std::uint64_t(12.34 * 1073741824.0);
    // Set before the page opens, because the page shows its first figure at once. The capture by
    // reference lets later changes of the variable reach the source.
    VolumeChecker::setSpaceSource([&] { return free; });
    bed.open();
    EXPECT_EQ(volume(), "剩余12.3G");
    auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(bed.button("volume"));
    // The figure larger and orange.
    EXPECT_NE(label->getHtml().find(R"(size="30" color="#f48020">12.3</font>)"), std::string::npos)
        << label->getHtml();

    free = std::uint64_t(5.06 * 1073741824.0);
    // The virtual clock stops 100 ms short of the period, and the next step of 200 ms passes it,
    // which brackets the refresh without real waiting.
    bed.loop.advance(VolumeChecker::PERIOD_MS - 100);
    EXPECT_EQ(volume(), "剩余12.3G") << "not before the minute";
    bed.loop.advance(200);
    EXPECT_EQ(volume(), "剩余5.1G");

    free = std::nullopt;  // the volume cannot be asked: the last figure stays
    bed.loop.advance(VolumeChecker::PERIOD_MS);
    EXPECT_EQ(volume(), "剩余5.1G");

    free = 0;
    // Nothing is asserted after this: a timer that survived the removal would fire during the two
    // periods and work on a page that is gone.
    bed.built->removeFromStage();
    bed.built = nullptr;
    bed.loop.advance(VolumeChecker::PERIOD_MS * 2);  // no timer outlives the page
}

TEST_F(DownloadPageTest, FigureRounding) {
    const double GiB = 1073741824.0;
    const struct {
        double gib;
        const char* figure;
    } cases[] = {{0, "0.0"}, {0.04, "0.0"}, {0.05, "0.1"}, {12.34, "12.3"}, {12.36, "12.4"}, {999.96, "1000.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(VolumeChecker::volumeText(std::uint64_t(c.gib * GiB) + 1),
                  std::string("剩余<font size=\"30\" color=\"#f48020\">") + c.figure + "</font>G")
            << c.gib;
}

TEST_F(DownloadPageTest, FreeSpaceOfTheStorageVolume) {
    bed.open();
    const auto space = std::filesystem::space(bed.storage.path());
    char figure[32];
    // Rounding to tenths first sends halves upward: 0.25 becomes 0.3, whereas "%.1f" alone would
    // print 0.2.
    std::snprintf(figure, sizeof figure, "%.1f", std::round(double(space.available) / 1073741824.0 * 10) / 10);
    EXPECT_EQ(volume(), std::string("剩余") + figure + "G");
}

}  // namespace
