/*
 * Runs page slides frame by frame on a test shell and compares position, messages and mouse state
 * with the expected course. A test makes a root and a page, hands both to a Turner, starts a fade
 * and then advances the loop itself, so nothing moves between two calls of runFrames. A full slide
 * takes 21 frames: 20 on a sine curve and a last one that lands exactly on the end. The messages
 * pag6 and pag7 mark the start and end of a slide in, pag8 and pag9 those of a slide out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/ShellBed.h"
#include "app/turner/Turner.h"

namespace {

using app::turner::Turner;
using orvex::ui::elements::element::Element;

// The slide's curve, from its description: fast at first, slowing to a stop.
double curve(double from, double to, int frame) {
    // At frame 20 the sine is sin(1.5), about 0.9975, so a slide over 1600 units still has about 4
    // to go. The 21st frame closes that gap by setting the end itself, which is why the tests use
    // this formula for frames 1 to 20.
    return to + (from - to) * (1 - std::sin(0.075 * frame));
}

struct SlideCase {
    const char* what;
    bool in;
    int direction;
    double from;
    double to;
};

class TurnerSlide : public ::testing::TestWithParam<SlideCase> {
protected:
    // The template has to be added before findTemplate can return it, and the root must exist
    // before the page is created on it.
    TurnerSlide() {
        bed.addPage("test.A");
        root = bed.makeRoot();
        page = bed.factory.findTemplate("test.A")->createElement(root);
        bed.listen({"pag6", "pag7", "pag8", "pag9"});
    }
    shell_test::ShellBed bed;
    shell_test::TestRoot* root = nullptr;
    Element* page = nullptr;
};

TEST_P(TurnerSlide, Takes21FramesOnTheCurveAndReportsStartAndEnd) {
    const SlideCase& c = GetParam();
    ASSERT_TRUE(page);
    auto turner = std::make_shared<Turner>(page, root);
    if (c.in)
        turner->fadeIn(c.direction);
    else
        turner->fadeOut(c.direction, false);
    turner.reset();  // a running slide holds on to itself

    EXPECT_DOUBLE_EQ(page->x(), c.from);
    // Reading heard() also has to empty the record: the start message is read here, and the frames
    // below expect to find nothing.
    EXPECT_EQ(bed.heard(), std::vector<std::string>{std::string(c.in ? "pag6" : "pag8") + " A A"});
    EXPECT_FALSE(page->mouseChildren());
    for (int frame = 1; frame <= 20; ++frame) {
        bed.loop.runFrames(1);
        EXPECT_NEAR(page->x(), curve(c.from, c.to, frame), 1e-9) << "frame " << frame;
        ASSERT_TRUE(bed.heard().empty()) << "frame " << frame;
    }
    bed.loop.runFrames(1);
    EXPECT_DOUBLE_EQ(page->x(), c.to);
    EXPECT_EQ(bed.heard(), std::vector<std::string>{std::string(c.in ? "pag7" : "pag9") + " A A"});
    EXPECT_TRUE(page->mouseChildren());
    EXPECT_TRUE(page->mouseEnabled());
    // Further frames must leave the page where it is, which shows that the finished slide no
    // longer writes x.
    bed.loop.runFrames(3);
    EXPECT_DOUBLE_EQ(page->x(), c.to);
}

// Slides in and out mirror each other: direction 1 enters from +1600 and leaves to -1600, while -1
// does the reverse. Direction 0 takes the same path as -1 in both.
INSTANTIATE_TEST_SUITE_P(Slides, TurnerSlide,
                         ::testing::Values(SlideCase{"forward in: from the right", true, 1, 1600, 0},
                                           SlideCase{"backward in: from the left", true, -1, -1600, 0},
                                           SlideCase{"no direction in: like backward", true, 0, -1600, 0},
                                           SlideCase{"forward out: to the left", false, 1, 0, -1600},
                                           SlideCase{"backward out: to the right", false, -1, 0, 1600},
                                           SlideCase{"no direction out: like backward", false, 0, 0, 1600}),
                         [](const ::testing::TestParamInfo<SlideCase>& slide) {
                             // The index serves as the test name because the descriptions contain
                             // spaces and colons, which GoogleTest does not accept in names.
                             return std::to_string(slide.index);
                         });

TEST(Turner, FirstFramesMoveFastAndTheEndIsReadAnewEachFrame) {
    shell_test::ShellBed bed;
    bed.addPage("test.A");
    auto* root = bed.makeRoot();
    Element* page = bed.factory.findTemplate("test.A")->createElement(root);
    std::make_shared<Turner>(page, root)->fadeOut(-1, false);
    bed.loop.runFrames(1);
    EXPECT_NEAR(page->x(), 1600 * std::sin(0.075), 1e-6);  // 119.9 after one frame
    bed.loop.runFrames(9);
    EXPECT_NEAR(page->x(), 1090.62, 0.01);  // sin(0.75) of the way after ten
    // The window grows wider: the end (the container's width) follows.
    bed.stage.setSize(1920, 900);
    ASSERT_DOUBLE_EQ(root->width(), 1920);
    // Ten frames have run, so eleven more complete the 21. The page lands on 1920, not on the 1600
    // that was the end when the slide began.
    bed.loop.runFrames(11);
    EXPECT_DOUBLE_EQ(page->x(), 1920);
}

TEST(Turner, RemovesThePageAtTheEndWhenAsked) {
    shell_test::ShellBed bed;
    bed.addPage("test.A");
    auto* root = bed.makeRoot();
    Element* page = bed.factory.findTemplate("test.A")->createElement(root);
    // The page is destroyed during the last frame, so the test watches it through a weak reference
    // instead of using the raw pointer afterwards.
    platform::WeakRef<Element> watched(page);
    std::make_shared<Turner>(page, root)->fadeOut(1);
    bed.loop.runFrames(20);
    EXPECT_TRUE(watched.get());
    bed.loop.runFrames(1);
    EXPECT_FALSE(watched.get());
    EXPECT_EQ(root->numChildren(), 0);
}

TEST(Turner, APageRemovedMidwayEndsItsSlideAtOnce) {
    shell_test::ShellBed bed;
    bed.addPage("test.A");
    auto* root = bed.makeRoot();
    Element* page = bed.factory.findTemplate("test.A")->createElement(root);
    bed.listen({"pag7", "pag9"});
    // Listeners are compared with this starting count, since the shell may have some of its own.
    const std::size_t framesWanted = platform::display::EventDispatcher::enterFrameListenerCount();
    std::make_shared<Turner>(page, root)->fadeIn(1);
    EXPECT_EQ(platform::display::EventDispatcher::enterFrameListenerCount(), framesWanted + 1);
    bed.loop.runFrames(3);
    page->removeFromStage();
    EXPECT_EQ(platform::display::EventDispatcher::enterFrameListenerCount(), framesWanted);
    // 25 frames are more than a whole slide, so an end message would have been heard by now.
    bed.loop.runFrames(25);
    EXPECT_TRUE(bed.heard().empty());
}

TEST(Turner, ANewerSlideOfTheSamePageTakesOverFromWhereItStands) {
    shell_test::ShellBed bed;
    bed.addPage("test.A");
    auto* root = bed.makeRoot();
    Element* page = bed.factory.findTemplate("test.A")->createElement(root);
    bed.listen({"pag7", "pag8", "pag9"});
    std::make_shared<Turner>(page, root)->fadeIn(1);
    bed.loop.runFrames(5);
    // After five frames this is 1600 * (1 - sin(0.375)), about 1014. The new slide starts there
    // and again takes its full 21 frames to reach 1600.
    const double where = page->x();
    ASSERT_GT(where, 0);
    std::make_shared<Turner>(page, root)->fadeOut(-1, false);
    EXPECT_DOUBLE_EQ(page->x(), where);
    EXPECT_EQ(bed.heard(), std::vector<std::string>{"pag8 A A"});
    for (int frame = 1; frame <= 20; ++frame) {
        bed.loop.runFrames(1);
        EXPECT_NEAR(page->x(), curve(where, 1600, frame), 1e-9) << frame;
    }
    bed.loop.runFrames(1);
    // The slide in never completed: no "pag7".
    EXPECT_EQ(bed.heard(), std::vector<std::string>{"pag9 A A"});
}

}  // namespace
