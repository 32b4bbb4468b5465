/*
 * Checks two ways of sizing: a Document that fits its design stage to the window, and a Layout
 * that divides its length among Rows or Columns. The document tests share one template whose
 * footer is placed by percentages, so a change of logical size shows in its coordinates. The
 * layout tests build a single Layout from the given child tags and read back where the children
 * were placed. One document test uses the shared factory and a cached threshold, and resets both
 * around its checks.
 */
#include <gtest/gtest.h>

#include "orvex/ui/OrvexTestbed.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/TouchedSprite.h"
#include "orvex/ui/elements/layout/Column.h"
#include "orvex/ui/elements/layout/Layout.h"
#include "orvex/ui/elements/layout/Row.h"

namespace orvex::ui {
namespace {

using elements::document::Document;
using elements::element::Element;
using test::Testbed;

// In a 1600 by 900 document the footer stands at x = 1600 * 50% - 100 = 700 and y = 900 - 80 =
// 820.
constexpr const char* APP = R"(
    <Document name="app" stage="1600,900" x="" y="" width="" height="">
        <Element name="page" x="0" y="0" width="100%" height="100%">
            <Element name="footer" x="50%-100" y="100%-80" width="200" height="80"/>
        </Element>
    </Document>)";

TEST(DocumentScale, FitsTheDesignStageAndCoversTheWindow) {
    struct Case {
        int windowWidth, windowHeight;
        double displayScale, logicalWidth, logicalHeight;
    };
    // The scale is the smaller of the two window to design ratios, and the logical size is the
    // window divided by it. For 1280 by 800 the ratios are 0.8 and 0.889, so the scale is 0.8 and
    // the logical size 1600 by 1000. The axis with the larger ratio gains room instead of leaving
    // a border.
    for (const Case& c : {Case{1920, 1080, 1.2, 1600, 900}, Case{1280, 800, 0.8, 1600, 1000},
                          Case{2048, 1536, 1.28, 1600, 1200}, Case{1600, 900, 1, 1600, 900}}) {
        // Each case gets its own stage and factory, so no document is left over from the case
        // before.
        Testbed bed(c.windowWidth, c.windowHeight);
        bed.add("App.xml", APP);
        Document* document = bed.factory.createDocument("App", &bed.stage);
        ASSERT_NE(document, nullptr);
        EXPECT_NEAR(document->displayScale(), c.displayScale, 1e-9) << c.windowWidth;
        EXPECT_NEAR(document->scaleY(), c.displayScale, 1e-9) << c.windowWidth;
        EXPECT_NEAR(document->width(), c.logicalWidth, 1e-9) << c.windowWidth;
        EXPECT_NEAR(document->height(), c.logicalHeight, 1e-9) << c.windowWidth;
        EXPECT_EQ(bed.factory.document(), document);
        EXPECT_EQ(document->x(), 0);
    }
}

TEST(DocumentScale, ChildrenAreMadeAgainstTheFinalLogicalSize) {
    Testbed bed(1280, 800);
    bed.add("App.xml", APP);
    Document* document = bed.factory.createDocument("App", &bed.stage);
    Element* footer = document->findChildDeeply("footer");
    // 1000 - 80 = 920. Had the child been laid out against the design height of 900, it would
    // stand at 820.
    EXPECT_DOUBLE_EQ(footer->DisplayObject::y(), 920) << "still on screen in a 1000 high document";
    EXPECT_DOUBLE_EQ(footer->DisplayObject::x(), 700);
    // The document's position belongs to the window fit, so writing it changes neither the
    // property nor the placed coordinate.
    document->setX(100);
    EXPECT_EQ(document->x(), 0);
    EXPECT_EQ(document->DisplayObject::x(), 0);
    document->setProperty("width", "5");
    EXPECT_DOUBLE_EQ(document->width(), 1600) << "its geometry attributes change nothing";
}

TEST(DocumentScale, AWindowResizeReLaysEveryPercentagePositionedElement) {
    Testbed bed(1600, 900);
    bed.add("App.xml", APP);
    Document* document = bed.factory.createDocument("App", &bed.stage);
    Element* footer = document->findChildDeeply("footer");
    EXPECT_DOUBLE_EQ(footer->DisplayObject::y(), 820);
    bed.stage.setSize(1280, 800);
    EXPECT_DOUBLE_EQ(document->height(), 1000);
    EXPECT_DOUBLE_EQ(footer->DisplayObject::y(), 920);
    // The ratios are 2 and 1, so the scale is 1 and all the extra width becomes logical: the
    // footer moves to 3200 * 50% - 100 = 1500.
    bed.stage.setSize(3200, 900);
    EXPECT_DOUBLE_EQ(document->width(), 3200);
    EXPECT_DOUBLE_EQ(document->displayScale(), 1);
    EXPECT_DOUBLE_EQ(footer->DisplayObject::x(), 1500);
}

TEST(DocumentScale, PixelAndTheDragThresholdFollowTheDisplayScale) {
    Testbed bed(1280, 800);
    bed.stage.setDpi(96);
    // PIXEL and SPACE are static and read the shared factory, so this test uses that one instead
    // of bed.factory and resets it before and after.
    auto& factory = factory::Factory::instance();
    factory.reset();
    factory.addTemplate("App.xml", APP);
    elements::element::TouchedSprite::forgetSpace();
    // 15 * 96 / 72 = 20 with no document to scale by. This call also caches the value, so it must
    // be forgotten before the next check.
    EXPECT_EQ(elements::element::TouchedSprite::SPACE(), 20)
        << "no display root given yet: the system's 96 dpi, scale 1";
    elements::element::TouchedSprite::forgetSpace();
    ASSERT_NE(factory.createDocument("App", &bed.stage), nullptr);
    // 96 / 72 * 0.8 is about 1.067: the dpi factor times the document's scale of 1280 / 1600.
    EXPECT_NEAR(factory::Factory::PIXEL(), 96.0 / 72 * 0.8, 1e-9);
    EXPECT_EQ(elements::element::TouchedSprite::SPACE(), 25) << "int(15 * 96/72 / 0.8)";
    bed.stage.setDpi(160);
    EXPECT_EQ(elements::element::TouchedSprite::SPACE(), 25) << "kept once computed";
    // The cached threshold and the shared factory outlive the test, so both are put back for the
    // tests that follow.
    elements::element::TouchedSprite::forgetSpace();
    bed.stage.removeChildren();
    factory.reset();
}

class Layouts : public ::testing::Test {
protected:
    // The direction defaults to "-", which lays rows side by side; "|" stacks columns. The child
    // tags are pasted in unchanged.
    Element* make(const std::string& rows, const char* direction = "-") {
        bed.add("L.xml", std::string(R"(<Layout name="layout" direction=")") + direction +
                             R"(" x="0" y="0" width="1600" height="900">)" + rows + "</Layout>");
        return bed.make("L");
    }
    // Reads the placed coordinate of the display object, not the text or value of the x attribute.
    // The named child must exist, as the result is not checked for null.
    double x(Element* e, const char* name) { return e->findChild(name)->DisplayObject::x(); }
    double w(Element* e, const char* name) { return e->findChild(name)->width(); }
    Testbed bed{1600, 900};
};

TEST_F(Layouts, AFixedSideBarAndAnAutomaticRow) {
    Element* layout = make(R"(<Row name="bar" x="" y="" width="200" height=""/>
                              <Row name="content" x="5" y="7" width="" height="20"/>)");
    ASSERT_NE(layout, nullptr);
    // 1600 - 200 = 1400 is left for the one row without a width. Its x, y and height attributes
    // are overridden by the layout.
    EXPECT_DOUBLE_EQ(w(layout, "content"), 1400);
    EXPECT_DOUBLE_EQ(x(layout, "content"), 200);
    EXPECT_DOUBLE_EQ(x(layout, "bar"), 0);
    EXPECT_DOUBLE_EQ(layout->findChild("bar")->height(), 900);
    EXPECT_DOUBLE_EQ(layout->findChild("content")->height(), 900) << "height forced to 100%";
    EXPECT_DOUBLE_EQ(layout->findChild("content")->DisplayObject::y(), 0);
    EXPECT_TRUE(dynamic_cast<elements::layout::Row*>(layout->findChild("content"))->autoWidth());
}

TEST_F(Layouts, AutomaticRowsShareWhatIsLeftAndStandInOrder) {
    Element* layout = make(R"(<Row name="bar" x="" y="" width="200" height=""/>
                              <Row name="a" x="" y="" width="" height=""/>
                              <Element name="other" x="33" y="0" width="10" height="10"/>
                              <Row name="b" x="" y="" width="" height=""/>)");
    // (1600 - 200) / 2 = 700 each. The plain element's width of 10 is not taken off, and it does
    // not push "b" along.
    EXPECT_DOUBLE_EQ(w(layout, "a"), 700);
    EXPECT_DOUBLE_EQ(x(layout, "a"), 200);
    EXPECT_DOUBLE_EQ(w(layout, "b"), 700);
    EXPECT_DOUBLE_EQ(x(layout, "b"), 900);
    EXPECT_DOUBLE_EQ(x(layout, "other"), 33) << "not a row: left alone";
    // A new width is shared out again at once: (2000 - 200) / 2 = 900, so "b" starts at 200 + 900
    // = 1100.
    layout->setWidth(2000);
    EXPECT_DOUBLE_EQ(w(layout, "a"), 900);
    EXPECT_DOUBLE_EQ(x(layout, "b"), 1100);
}

TEST_F(Layouts, FixedRowsWiderThanTheLayoutLeaveNothingToShare) {
    Element* layout = make(R"(<Row name="wide" x="" y="" width="1000" height=""/>
                              <Row name="wider" x="" y="" width="900" height=""/>
                              <Row name="auto" x="" y="" width="" height=""/>)");
    // The fixed rows take 1900 of 1600; the shortfall of 300 becomes a width of 0, not a negative
    // one. The fixed rows do not shrink, so the automatic row starts at 1900.
    EXPECT_DOUBLE_EQ(w(layout, "auto"), 0);
    EXPECT_DOUBLE_EQ(x(layout, "auto"), 1900);
}

TEST_F(Layouts, ColumnsStackVertically) {
    Element* layout = make(R"(<Column name="head" x="" y="" width="" height="100">
                                  <Element name="inside" x="0" y="0" width="100%" height="10"/>
                              </Column>
                              <Column name="body" x="" y="" width="" height=""/>)",
                           "|");
    auto* body = layout->findChild("body");
    EXPECT_DOUBLE_EQ(body->DisplayObject::y(), 100);
    EXPECT_DOUBLE_EQ(body->width(), 1600) << "width forced to 100%";
    // The forced column width reaches the column's own children: 100% of "head" is 1600 even
    // though its width attribute is empty.
    EXPECT_DOUBLE_EQ(layout->findChild("head/inside")->width(), 1600);
    EXPECT_EQ(dynamic_cast<elements::layout::Layout*>(layout)->direction(),
              elements::layout::Layout::DIRECTION_VERTICAL);
}

TEST_F(Layouts, DirectionDefaultsToVerticalAndIgnoresOtherTexts) {
    // "?" is neither of the two direction marks, so the layout keeps its vertical default.
    Element* layout = make("", "?");
    EXPECT_EQ(dynamic_cast<elements::layout::Layout*>(layout)->direction(),
              elements::layout::Layout::DIRECTION_VERTICAL);
}

}  // namespace
}  // namespace orvex::ui
