/*
 * Steps an element's fades frame by frame and checks its alpha, its visibility and the event that
 * ends a fade. The fixture builds the element from a template on the bed's stage, and the element
 * records its own events. A full fade takes five frames of 0.2, and a change of direction goes on
 * from the current alpha.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/ShellBed.h"
#include "common/fadingElement/FadingElement.h"
#include "orvex/factory/ClassRegistry.h"

namespace {

class Fading : public common::fadingElement::FadingElement {
public:
    Fading() {
        attachEvent("fadin1", [this](orvex::events::OVEvent& e) {
            // A bubbling event gets a "^" after its type, so an expected plain "fadin1" also
            // proves that the event does not bubble.
            heard.push_back(e.type() + (e.bubbles() ? "^" : ""));
        });
        attachEvent("fadin2", [this](orvex::events::OVEvent& e) {
            heard.push_back(e.type() + (e.bubbles() ? "^" : ""));
        });
    }
    using FadingElement::fadeIn;
    using FadingElement::fadeOut;
    std::vector<std::string> heard;
};

class FadingElementTest : public ::testing::Test {
protected:
    FadingElementTest() {
        // Registered before the template is used, since its extend attribute names this class.
        orvex::factory::ClassRegistry::instance().add<Fading>("test.shell.Fading");
        bed.factory.addTemplate(
            "test/Fading.xml", R"(<Element x="0" y="0" width="10" height="10" extend="test.shell.Fading"/>)");
        element = dynamic_cast<Fading*>(bed.factory.findTemplate("test.Fading")->createElement(&bed.stage));
    }
    shell_test::ShellBed bed;
    Fading* element = nullptr;
};

TEST_F(FadingElementTest, AFadeInFromNothingEndsOnTheFifthFrame) {
    ASSERT_TRUE(element);
    EXPECT_EQ(element->visiblity(), 1);
    element->setAlpha(0);
    element->setVisible(false);
    element->fadeIn();
    EXPECT_TRUE(element->visible());
    bed.loop.runFrames(4);
    // Four steps of 0.2; the tolerance is for the rounding of the sum, while the end value is
    // compared exactly with 1.0.
    EXPECT_NEAR(element->alpha(), 0.8, 1e-9);
    EXPECT_TRUE(element->heard.empty());
    bed.loop.runFrames(1);
    EXPECT_EQ(element->alpha(), 1.0);
    EXPECT_EQ(element->heard, std::vector<std::string>{"fadin1"});  // to itself, not bubbling
    EXPECT_FALSE(element->fading());
}

TEST_F(FadingElementTest, AFadeOutHidesAndKeepsTheLastAlpha) {
    element->fadeOut();
    EXPECT_EQ(element->visiblity(), -1);
    bed.loop.runFrames(4);
    EXPECT_TRUE(element->visible());
    EXPECT_TRUE(element->heard.empty());
    // After four frames 1 - 4 * 0.2 leaves 0.2. The fifth hides the element without writing a new
    // alpha, so showing it again without a fade would leave it faint.
    const double last = element->alpha();
    EXPECT_NEAR(last, 0.2, 1e-9);
    bed.loop.runFrames(1);
    EXPECT_FALSE(element->visible());
    EXPECT_EQ(element->alpha(), last);
    EXPECT_EQ(element->heard, std::vector<std::string>{"fadin2"});

    // Told again, it ends on the next frame.
    element->fadeOut();
    // The alpha is still 0.2, one step from the end, so a single frame is enough and the event is
    // sent a second time.
    bed.loop.runFrames(1);
    EXPECT_EQ(element->heard, (std::vector<std::string>{"fadin2", "fadin2"}));
}

TEST_F(FadingElementTest, TurningBackMidwayTakesEffectOnTheNextFrame) {
    element->fadeOut();
    bed.loop.runFrames(2);
    EXPECT_NEAR(element->alpha(), 0.6, 1e-9);
    element->fadeIn();
    // Two frames out left 0.6, so the way back takes two frames: 0.8, then 1.0. The abandoned
    // fade-out sends no fadin2.
    bed.loop.runFrames(1);
    EXPECT_NEAR(element->alpha(), 0.8, 1e-9);
    bed.loop.runFrames(1);
    EXPECT_EQ(element->alpha(), 1.0);
    EXPECT_EQ(element->heard, std::vector<std::string>{"fadin1"});
}

}  // namespace
