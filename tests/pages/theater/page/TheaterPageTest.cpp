// The theater page itself: the tap on the bare background that toggles the controls,
// and the example and challenge pages it opens over itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/theater/Page.h"
#include "pages/theater/page/TheaterFixture.h"

namespace theater_page_test {
namespace {

using Strings = std::vector<std::string>;

class TheaterPageTest : public TheaterFixture {
protected:
    void SetUp() override {
        TheaterFixture::SetUp();
        page = openTheater();
        ASSERT_NE(page, nullptr);
        chapter = find("chapter", page);
        ASSERT_NE(chapter, nullptr);
        // Neither event bubbles: each is heard only where it is sent.
        page->addEventListener("plyt1", [this](platform::display::Event&) { toggles.push_back("plyt1"); });
        chapter->addEventListener("plyt3", [this](platform::display::Event&) { toggles.push_back("plyt3"); });
    }
    void pressAndRelease(double x, double y, double toX, double toY) {
        stage.injectPointerDown(x, y);
        stage.injectPointerUp(toX, toY);
    }

    Element* page = nullptr;
    Element* chapter = nullptr;
    Strings toggles;
};

TEST_F(TheaterPageTest, ATapOnTheBackgroundRetractsTheChapterAndTogglesTheControls) {
    pressAndRelease(800, 450, 800, 450);
    EXPECT_EQ(toggles, (Strings{"plyt3", "plyt1"}));
}

TEST_F(TheaterPageTest, TheTapToleranceIsTenPixelUnitsOnEachAxis) {
    struct Case {
        double dpi;
        double dx, dy;
        bool tap;
    };
    const Case cases[] = {
        {72, 10, 0, true},  {72, 10.5, 0, false}, {72, -10, 10, true}, {72, 0, -11, false},
        {144, 20, 0, true}, {144, 20.5, 0, false}, {144, 15, -20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("dpi " + std::to_string(c.dpi) + " moved " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        stage.setDpi(c.dpi);
        toggles.clear();
        pressAndRelease(700, 450, 700 + c.dx, 450 + c.dy);
        EXPECT_EQ(toggles.size(), c.tap ? 2u : 0u);
    }
}

TEST_F(TheaterPageTest, AReleaseOverAnElementIsNoTap) {
    // Pressed on the background, released on the path bar's back button.
    auto* back = find("back", page);
    ASSERT_NE(back, nullptr);
    const auto bounds = back->getBounds(&stage);
    const double x = bounds.x + bounds.width / 2, y = bounds.y + bounds.height / 2;
    pressAndRelease(x, y + 8, x, y);
    EXPECT_TRUE(toggles.empty());
    // Pressed on the button, released on the background: the release decides.
    pressAndRelease(x, 85, x, 87);
    EXPECT_EQ(toggles, (Strings{"plyt3", "plyt1"}));
}

TEST_F(TheaterPageTest, AReleaseWithoutAPressOfItsOwnIsNoTap) {
    // The press that opened the page happened before it existed.
    stage.injectPointerUp(800, 450);
    EXPECT_TRUE(toggles.empty());
}

TEST_F(TheaterPageTest, ExamplesAndChallengesOpenAsTheLastChildrenOfThePage) {
    auto* player = find("player", page);
    ASSERT_NE(player, nullptr);
    player->sendEvent("exma1", true);
    player->sendEvent("exer1", true, 12);
    EXPECT_EQ(made, (Strings{"example null", "challenge 12"}));
    // Above every other child of the page.
    const int children = page->numChildren();
    ASSERT_GE(children, 7);
    EXPECT_EQ(page->getChildAt(children - 2)->name(), "example");
    EXPECT_EQ(page->getChildAt(children - 1)->name(), "challenge");
}

}  // namespace
}  // namespace theater_page_test
