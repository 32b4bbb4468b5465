#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvex/events/MouseEventType.h"
#include "orvex/factory/Reference.h"
#include "orvex/ui/OrvexTestbed.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/TouchedSprite.h"
#include "platform/display/Bitmap.h"

namespace orvex::ui {
namespace {

using elements::element::Element;
using elements::element::TouchedSprite;
using test::Testbed;
using Lines = std::vector<std::string>;

// A touch-enabled pad covering (100, 100) to (300, 200) of a 72 dpi, scale 1 document,
// so the click tolerance is 15; "List" is an option list with the pop-click effect,
// far from the pad.
class Touch : public ::testing::Test {
protected:
    void SetUp() override {
        // The effects attribute needs the pop-click effect signed.
        factory::Reference::registerClasses();
        // The tolerance reads the process's document.
        auto& factory = factory::Factory::instance();
        factory.reset();
        factory.addTemplate("Touch.xml", R"(
            <Document name="holder" stage="1000,600" x="" y="" width="" height="">
                <Element name="pad" mouse="true" x="100" y="100" width="" height="">
                    <Element name="face" x="0" y="0" width="" height=""/>
                </Element>
            </Document>)");
        factory.addTemplate("List.xml", R"(
            <Element name="list" x="600" y="300" width="" height="" effects="PopClick">
                <Element name="cell" x="0" y="0" width="" height=""/>
            </Element>)");
        holder = factory.createDocument("Touch", &bed.stage);
        ASSERT_NE(holder, nullptr);
        ASSERT_DOUBLE_EQ(holder->displayScale(), 1);
        paint(holder->findChild("pad/face"));
        for (const char* type : {"ms3", "ms4", "ms5"})
            holder->attachEvent(type, [this](events::OVEvent& e) { heard.push_back(e.type()); });
        TouchedSprite::forgetSpace();
    }
    void TearDown() override {
        TouchedSprite::forgetSpace();
        bed.stage.removeChildren();
        factory::Factory::instance().reset();
    }
    // Something to hit: a 200 by 100 picture as the element's content.
    static void paint(Element* element) {
        ASSERT_NE(element, nullptr);
        element->setContent(std::make_unique<platform::display::Bitmap>(
            std::make_shared<platform::render::PixelBuffer>(200, 100)));
    }
    // Opens the option list; its "ms6" (a press outside it) is counted.
    Element* openList() {
        auto* source = factory::Factory::instance().findTemplate("List");
        auto* list = source ? source->createElement(holder) : nullptr;
        if (list) {
            paint(list->findChild("cell"));
            list->attachEvent(events::MouseEventType::MOUSE_CLICK_OUTSIDE,
                              [this](events::OVEvent&) { ++outside; });
        }
        return list;
    }
    Lines takeHeard() { return std::exchange(heard, {}); }

    Testbed bed;
    elements::document::Document* holder = nullptr;
    Lines heard;
    int outside = 0;
};

TEST_F(Touch, AReleaseWithinHalfTheToleranceOfItsPressClicks) {
    ASSERT_EQ(TouchedSprite::SPACE(), 15);
    struct Case {
        double dx, dy;
        bool clicks;
    } cases[] = {
        {3, 0, true},        // well within
        {7.5, -7.5, true},   // bounds included
        {8, 0, false},       // above 7.5
        {0, -8, false},      // in y too
        {-7.5, 7.6, false},  // one axis out is enough
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        bed.stage.injectPointerDown(150, 150);
        bed.stage.injectPointerUp(150 + c.dx, 150 + c.dy);
        EXPECT_EQ(takeHeard(), c.clicks ? (Lines{"ms3", "ms4", "ms5"}) : (Lines{"ms3", "ms4"}));
    }
}

TEST_F(Touch, APressSwallowedByAnOpenPopClickListDoesNotClickOnItsRelease) {
    // Clicked once at the very spot, so a remembered press would lie within tolerance.
    bed.stage.injectClick(150, 150);
    ASSERT_EQ(takeHeard(), (Lines{"ms3", "ms4", "ms5"}));
    auto* list = openList();
    ASSERT_NE(list, nullptr);

    // The tap that closes the list lands on the pad: its press only reaches the list.
    bed.stage.injectPointerDown(150, 150);
    EXPECT_EQ(outside, 1);
    EXPECT_TRUE(heard.empty());
    list->removeFromStage();
    bed.stage.injectPointerUp(151, 150);
    EXPECT_EQ(takeHeard(), (Lines{"ms4"}));

    // The next tap is a click again.
    bed.stage.injectClick(150, 150);
    EXPECT_EQ(takeHeard(), (Lines{"ms3", "ms4", "ms5"}));
}

TEST_F(Touch, ThePressIsForgottenAtAReleaseElsewhere) {
    // Pressed on the pad and released off it: the gesture is over.
    bed.stage.injectPointerDown(150, 150);
    bed.stage.injectPointerUp(500, 500);
    EXPECT_EQ(takeHeard(), (Lines{"ms3"}));
    // A press off the pad, released on it where the earlier press was: no click.
    bed.stage.injectPointerDown(500, 500);
    bed.stage.injectPointerUp(150, 150);
    EXPECT_EQ(takeHeard(), (Lines{"ms4"}));

    // The same with the press swallowed by an open list.
    bed.stage.injectPointerDown(150, 150);
    bed.stage.injectPointerUp(500, 500);
    takeHeard();
    ASSERT_NE(openList(), nullptr);
    bed.stage.injectClick(152, 150);
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(takeHeard(), (Lines{"ms4"}));
}

TEST_F(Touch, OverOutAndDisabling) {
    Lines hover;
    holder->attachEvent("ms1", [&](events::OVEvent& e) { hover.push_back(e.type()); });
    holder->attachEvent("ms2", [&](events::OVEvent& e) { hover.push_back(e.type()); });
    bed.stage.injectPointerMove(150, 150);
    bed.stage.flushPointerMove();
    bed.stage.injectPointerMove(500, 500);
    bed.stage.flushPointerMove();
    EXPECT_EQ(hover, (Lines{"ms1", "ms2"}));
    auto* pad = dynamic_cast<TouchedSprite*>(holder->findChild("pad"));
    ASSERT_NE(pad, nullptr);
    pad->setTouchEnabled(false);
    bed.stage.injectClick(150, 150);
    EXPECT_TRUE(heard.empty());

    // Disabled between press and release: the press it saw is gone with the listening.
    pad->setTouchEnabled(true);
    bed.stage.injectPointerDown(150, 150);
    pad->setTouchEnabled(false);
    pad->setTouchEnabled(true);
    bed.stage.injectPointerUp(150, 150);
    EXPECT_EQ(takeHeard(), (Lines{"ms3", "ms4"}));
}

}  // namespace
}  // namespace orvex::ui
