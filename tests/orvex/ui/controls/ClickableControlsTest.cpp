/*
 * Checks what buttons, radios and pins do with pointer input: presses, releases and clicks are
 * injected into the stage at coordinates, the control under them sends its events, and the testbed
 * logs those that reach the stage as type, name and group. heard() returns that log and empties
 * it, so a check covers what came since the previous call. Requests to enable or disable are
 * events too, sent from an element on the stage and addressed by name for buttons and pins, by
 * group for radios.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/events/ButtonEventType.h"
#include "orvex/events/PinEventType.h"
#include "orvex/events/RadioEventType.h"
#include "orvex/ui/controls/ControlsTestbed.h"

namespace {

using controls_test::ControlsTestbed;
using orvex::ui::effects::roller::Roller;
using orvex::ui::elements::button::Button;
using orvex::ui::elements::element::Element;
using orvex::ui::elements::pin::Pin;
using orvex::ui::elements::radio::Radio;
using Lines = std::vector<std::string>;

class Clickables : public ::testing::Test {
protected:
    // Width and height are left empty, so the size comes from the asset; the first test finds 100
    // wide for this one. extra is pasted into the tag as it stands and must be whole attributes.
    Button* button(const std::string& name, int x, int y, const std::string& extra = "") {
        return bed.make<Button>(
            "<Button name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
            "\" width=\"\" height=\"\" content=\"material.course.card.button.Study\" " + extra + "/>");
    }
    // Something in the tree to send requests from.
    Element* sender() {
        if (!sender_)
            sender_ = bed.make<Element>(R"(<Element name="sender" x="0" y="0" width="0" height="0"/>)");
        return sender_;
    }
    void press(double x, double y) { bed.stage.injectPointerDown(x, y); }
    void release(double x, double y) { bed.stage.injectPointerUp(x, y); }
    void click(double x, double y) { bed.stage.injectClick(x, y); }

    ControlsTestbed bed;
    Element* sender_ = nullptr;
};

TEST_F(Clickables, ButtonReportsPressReleaseAndClickByName) {
    Button* ok = button("ok", 100, 100);
    EXPECT_DOUBLE_EQ(ok->width(), 100);
    click(150, 120);
    EXPECT_EQ(bed.heard(), (Lines{"btn1 ok", "btn2 ok", "btn3 ok"}));
}

TEST_F(Clickables, ButtonClicksWithinHalfTheDragThresholdOnly) {
    button("ok", 100, 100);
    const double half = Roller::SPACE() / 2.0;
    ASSERT_GE(Roller::SPACE(), 2);
    press(150, 110);
    bed.stage.injectPointerMove(150, 110 + half);
    // Both axes are off by exactly half, so the limit is inclusive and taken per axis: the
    // straight-line distance would already be above half.
    release(150 + half, 110 + half);  // bounds included
    EXPECT_EQ(bed.heard(), (Lines{"btn1 ok", "btn2 ok", "btn3 ok"}));

    // Dragged past SPACE / 2 in y and released over itself: a scroll, not a click.
    press(150, 110);
    bed.stage.injectPointerMove(150, 125);
    // One unit beyond half in y is enough to lose btn3, while btn2 still comes because the release
    // is over the button.
    release(150, 110 + half + 1);
    EXPECT_EQ(bed.heard(), (Lines{"btn1 ok", "btn2 ok"}));
}

TEST_F(Clickables, ButtonClicksOnlyOnAPressItHeardWhileEnabled) {
    button("ok", 100, 100);
    // Clicked at the very spot first, so a remembered press would lie within tolerance.
    click(150, 120);
    ASSERT_EQ(bed.heard(), (Lines{"btn1 ok", "btn2 ok", "btn3 ok"}));

    // An open pop-click list elsewhere swallows the press; the release still passes.
    auto openList = [this] {
        auto* list = bed.make<Element>(
            R"(<Element name="options" x="500" y="500" width="200" height="200" effects="PopClick"/>)");
        // Makes sure the PopClick effect was attached, since without it the press would get
        // through. EXPECT rather than ASSERT, because ASSERT needs a void function and this lambda
        // returns the list.
        EXPECT_TRUE(list && list->effects().size() == 1u);
        return list;
    };
    auto* list = openList();
    // The button hears the release without the press: btn2 comes alone, and the press remembered
    // from the first click must not be matched to it.
    click(150, 120);
    EXPECT_EQ(bed.heard(), (Lines{"btn2 ok"}));
    list->removeFromStage();

    // Pressed and released off the button; then a swallowed press released on it.
    press(150, 120);
    release(1000, 100);
    EXPECT_EQ(bed.heard(), (Lines{"btn1 ok"}));
    list = openList();
    // The earlier press at this same spot was released elsewhere; it must not pair up with this
    // release either.
    click(150, 120);
    EXPECT_EQ(bed.heard(), (Lines{"btn2 ok"}));
    list->removeFromStage();

    // Pressed while disabled, released once enabled again.
    sender()->sendEvent(orvex::events::ButtonEventType::DISABLE, true, "ok");
    // Unheard because the button is disabled, so the release after ENABLE gives btn2 without btn3.
    press(150, 120);
    sender()->sendEvent(orvex::events::ButtonEventType::ENABLE, true, "ok");
    release(150, 120);
    EXPECT_EQ(bed.heard(), (Lines{"btn2 ok"}));

    click(150, 120);
    EXPECT_EQ(bed.heard(), (Lines{"btn1 ok", "btn2 ok", "btn3 ok"}));
}

TEST_F(Clickables, DisableAndEnableReachEveryButtonOfTheName) {
    button("next_question", 0, 0);
    button("next_question", 200, 0);
    Button* other = button("close", 400, 0, "disabled=\"true\"");
    EXPECT_FALSE(other->enabled());

    sender()->sendEvent(orvex::events::ButtonEventType::DISABLE, true, "next_question");
    // close starts disabled in its template and is enabled here, while both next_question buttons
    // go silent; the three clicks therefore report close alone.
    sender()->sendEvent(orvex::events::ButtonEventType::ENABLE, true, "close");
    click(50, 20);
    click(250, 20);
    click(450, 20);
    EXPECT_EQ(bed.heard(), (Lines{"btn1 close", "btn2 close", "btn3 close"}));
    // Disabled, they still show their asset.
    for (int i = 0; i < bed.stage.numChildren(); ++i) {
        if (auto* b = dynamic_cast<Button*>(bed.stage.getChildAt(i))) {
            EXPECT_NE(b->content(), nullptr);
        }
    }

    sender()->sendEvent(orvex::events::ButtonEventType::ENABLE, true, "next_question");
    click(250, 20);
    EXPECT_EQ(bed.heard(), (Lines{"btn1 next_question", "btn2 next_question", "btn3 next_question"}));
}

class Radios : public Clickables {
protected:
    Radio* radio(const std::string& name, int x, const std::string& group, const std::string& extra = "") {
        return bed.make<Radio>("<Radio name=\"" + name + "\" x=\"" + std::to_string(x) +
                               "\" y=\"0\" width=\"\" height=\"\" group=\"" + group +
                               "\" content=\"material.theater.quality.Hq2;material.theater.quality.Hq1\" " +
                               extra + "/>");
    }
    // 0 for the selected look (the first of content), 1 for the other, -1 for none.
    static int shownLook(Radio* r) {
        auto* shown = dynamic_cast<platform::display::Bitmap*>(r->content());
        if (shown == nullptr)
            return -1;
        // Relies on two bitmaps of one asset comparing equal by pixels().
        return shown->pixels() == selected_ ? 0 : 1;
    }
    void SetUp() override {
        // Taken anew for each test because the asset library belongs to that test's testbed; the
        // member is static so that shownLook can read it.
        auto look = bed.assets.createBitmap("material.theater.quality.Hq2");
        ASSERT_NE(look, nullptr);
        selected_ = look->pixels();
    }

    static inline platform::render::SharedPixels selected_;
};

TEST_F(Radios, ClickSelectsOneMemberOfTheGroup) {
    Radio* hq = radio("hq", 0, "quality");
    Radio* mq = radio("mq", 100, "quality");
    Radio* lq = radio("lq", 200, "quality", "selected=\"true\"");
    Radio* elsewhere = radio("x", 300, "other", "selected=\"true\"");
    EXPECT_TRUE(lq->selected());
    EXPECT_EQ(shownLook(lq), 0);
    EXPECT_EQ(shownLook(hq), 1);

    // Hits hq. lq was selected in the same group and lets go, while elsewhere keeps its selection
    // because its group is a different one.
    click(20, 20);
    EXPECT_EQ(bed.heard(), (Lines{"rdo1 hq quality"}));
    EXPECT_TRUE(hq->selected());
    EXPECT_FALSE(mq->selected());
    EXPECT_FALSE(lq->selected());
    EXPECT_TRUE(elsewhere->selected());
    EXPECT_EQ(shownLook(hq), 0);
    EXPECT_EQ(shownLook(lq), 1);
    // The former look is taken out when the new one goes in, not left beneath it.
    EXPECT_EQ(hq->numChildren(), 1);

    click(20, 20);  // a radio cannot be unselected by the user
    EXPECT_TRUE(bed.heard().empty());
    EXPECT_TRUE(hq->selected());
}

TEST_F(Radios, AncestorsHearTheClickBeforeTheFormerMemberLetsGo) {
    auto* panel = bed.make<Element>(R"(<Element name="panel" x="0" y="0" width="400" height="100">
        <Radio name="a" x="0" y="0" width="" height="" group="g" selected="true"
               content="material.theater.quality.Hq2;material.theater.quality.Hq1"/>
        <Radio name="b" x="100" y="0" width="" height="" group="g"
               content="material.theater.quality.Hq2;material.theater.quality.Hq1"/>
    </Element>)");
    auto* a = dynamic_cast<Radio*>(panel->findChild("a"));
    ASSERT_NE(a, nullptr);
    std::vector<bool> seen;
    // Samples the former member during the dispatch. It is still selected when the panel hears the
    // click and unselected once click() returns, so a handler for CLICK cannot count on the group
    // being settled.
    panel->attachEvent(orvex::events::RadioEventType::CLICK,
                       [&](orvex::events::OVEvent&) { seen.push_back(a->selected()); });
    click(120, 20);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    EXPECT_FALSE(a->selected());
}

TEST_F(Radios, GroupRequestsDisableAndEnableEveryMember) {
    Radio* one = radio("one", 0, "gssop");
    Radio* two = radio("two", 100, "gssop");
    Radio* free = radio("free", 200, "other");
    // The name slot is null and the group goes in the second slot, the same order in which a click
    // is logged ("rdo1 two gssop").
    sender()->sendEvent(orvex::events::RadioEventType::DISABLE, true, nullptr, "gssop");
    EXPECT_FALSE(one->enabled());
    EXPECT_FALSE(two->enabled());
    EXPECT_TRUE(free->enabled());
    bed.heard();
    click(20, 20);
    click(120, 20);
    EXPECT_TRUE(bed.heard().empty());
    EXPECT_FALSE(one->selected());

    sender()->sendEvent(orvex::events::RadioEventType::ENABLE, true, nullptr, "gssop");
    bed.heard();
    click(120, 20);
    EXPECT_EQ(bed.heard(), (Lines{"rdo1 two gssop"}));
}

class Pins : public Clickables {
protected:
    // Here the first look is the unselected one, the reverse of a radio's content order.
    Pin* pin(const std::string& name, int x, const std::string& extra = "") {
        return bed.make<Pin>(
            "<Pin name=\"" + name + "\" x=\"" + std::to_string(x) +
            "\" y=\"0\" width=\"\" height=\"\" "
            "content=\"material.download.check.UnChecked;material.download.check.Checked\" " +
            extra + "/>");
    }
    static bool showsChecked(Pin* p) {
        auto* shown = dynamic_cast<platform::display::Bitmap*>(p->content());
        return shown != nullptr && shown->pixels() == checked_;
    }
    void SetUp() override { checked_ = bed.assets.createBitmap("material.download.check.Checked")->pixels(); }

    static inline platform::render::SharedPixels checked_;
};

TEST_F(Pins, ClickTogglesAndReports) {
    Pin* check = pin("check", 0);
    EXPECT_FALSE(check->selected());
    EXPECT_FALSE(showsChecked(check));
    click(10, 10);
    EXPECT_TRUE(check->selected());
    EXPECT_TRUE(showsChecked(check));
    click(10, 10);
    // pin1 stands for the click that selected and pin2 for the one that unselected.
    EXPECT_EQ(bed.heard(), (Lines{"pin1 check", "pin2 check"}));
    EXPECT_FALSE(check->selected());
    EXPECT_FALSE(showsChecked(check));
    EXPECT_EQ(check->numChildren(), 1);
}

TEST_F(Pins, SelectedFromTheTemplateAndSelectionByCodeSendNothing) {
    Pin* p = pin("p", 0, "selected=\"true\"");
    EXPECT_TRUE(p->selected());
    EXPECT_TRUE(showsChecked(p));
    p->unSelect();
    EXPECT_FALSE(p->selected());
    EXPECT_FALSE(showsChecked(p));
    p->select();
    EXPECT_TRUE(showsChecked(p));
    EXPECT_TRUE(bed.heard().empty());
}

TEST_F(Pins, DisableNamesOnePinAndADisabledPinStillReports) {
    Pin* a = pin("a", 0);
    Pin* b = pin("b", 100);
    sender()->sendEvent(orvex::events::PinEventType::DISABLE, true, "a");
    EXPECT_FALSE(a->enabled());
    EXPECT_TRUE(b->enabled());
    bed.heard();

    click(10, 10);
    click(110, 10);
    // The disabled pin sends pin1 as though it were about to be selected but stays unselected; a
    // disabled radio, by contrast, reports nothing.
    EXPECT_EQ(bed.heard(), (Lines{"pin1 a", "pin1 b"}));
    EXPECT_FALSE(a->selected());  // a disabled pin keeps its state
    EXPECT_TRUE(b->selected());
    // Selection by code is refused as well while the pin is disabled.
    a->select();
    EXPECT_FALSE(a->selected());

    sender()->sendEvent(orvex::events::PinEventType::ENABLE, true, "a");
    click(10, 10);
    EXPECT_TRUE(a->selected());
}

}  // namespace
