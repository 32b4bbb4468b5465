/*
 * Checks how an element with the pop-click effect guards the stage around it while it is open.
 * Presses outside it are kept from the controls there and reported to the element, presses inside
 * go through, and hovering outside is stopped. `outside` counts the reports to the element, while
 * `bed.heard()` returns the stage events since its last call, so an empty result means that
 * nothing got through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/events/MouseEventType.h"
#include "orvex/ui/controls/ControlsTestbed.h"

namespace {

using controls_test::ControlsTestbed;
using orvex::ui::elements::element::Element;
using Lines = std::vector<std::string>;

// A button at (0, 0) and an open option list with one option button at (500, 0).
class PopClickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        bed.make<Element>(R"(<Button name="elsewhere" x="0" y="0" width="" height=""
                                     content="material.course.card.button.Study"/>)");
        hover = bed.make<Element>(R"(<Picture name="hover" x="0" y="300" width="" height="" mouse="true"
                                              content="material.course.card.button.Study"/>)");
        list = bed.make<Element>(
            R"(<Element name="options" x="500" y="0" width="200" height="200" effects="PopClick">
            <Button name="option" x="0" y="0" width="" height="" content="material.course.card.button.Study"/>
        </Element>)");
        ASSERT_EQ(list->effects().size(), 1u);
        list->attachEvent(orvex::events::MouseEventType::MOUSE_CLICK_OUTSIDE,
                          [this](orvex::events::OVEvent&) { ++outside; });
        bed.listen({"ms1", "ms3"});
        // Drops lines left over from building the elements, so each test starts from an empty
        // record.
        bed.heard();
    }

    ControlsTestbed bed;
    Element* list = nullptr;
    Element* hover = nullptr;
    int outside = 0;
};

TEST_F(PopClickerTest, PressOutsideReachesNothingAndIsReportedToTheElement) {
    bed.stage.injectPointerDown(20, 20);
    EXPECT_EQ(outside, 1);
    EXPECT_TRUE(bed.heard().empty());
    // Releases pass (the press position the button remembers is not this one: no click).
    bed.stage.injectPointerUp(20, 20);
    EXPECT_EQ(bed.heard(), (Lines{"btn2 elsewhere"}));

    // No control lies here, yet the press is still reported.
    bed.stage.injectPointerDown(1500, 800);  // the bare stage
    EXPECT_EQ(outside, 2);
    bed.stage.injectPointerUp(1500, 800);
}

TEST_F(PopClickerTest, PressInsideGoesThrough) {
    bed.stage.injectClick(520, 20);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(bed.heard(), (Lines{"btn1 option", "btn2 option", "btn3 option"}));
}

TEST_F(PopClickerTest, HoveringOutsideIsStopped) {
    // This point is over the `hover` picture, which does send "ms1" once the list is gone, as the
    // last test shows.
    bed.stage.injectPointerMove(20, 320);
    bed.stage.flushPointerMove();
    EXPECT_TRUE(bed.heard().empty());
    EXPECT_EQ(outside, 0);
}

TEST_F(PopClickerTest, GoneWithItsElement) {
    // Removing the list must end its hold on input: the same move and click that were blocked
    // above now reach their controls.
    list->removeFromStage();
    bed.stage.injectPointerMove(20, 320);
    bed.stage.flushPointerMove();
    bed.stage.injectClick(20, 20);
    EXPECT_EQ(bed.heard(), (Lines{"ms1", "btn1 elsewhere", "btn2 elsewhere", "btn3 elsewhere"}));
    EXPECT_EQ(outside, 0);
}

}  // namespace
