/*
 * Checks how geometry texts such as "50%-20" are read and how elements turn them into positions,
 * sizes and clip rectangles. The grammar test works on NumberProperty alone; the Geometry fixture
 * then builds a 1000 by 600 box whose children use those texts, and changes the box to see them
 * laid out again. The later tests follow effects from their attribute text to their destruction
 * and check that element IDs are not reused. The registered effects and the probe's log are
 * static, so the effects test clears the log first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "orvex/ui/OrvexTestbed.h"
#include "orvex/ui/elements/element/EffectedSprite.h"
#include "orvex/ui/elements/property/NumberProperty.h"
#include "platform/display/Bitmap.h"

namespace orvex::ui {
namespace {

using elements::element::EffectedSprite;
using elements::element::Element;
using elements::element::IEffect;
using elements::property::NumberProperty;
using test::Testbed;

TEST(NumberPropertyGrammar, ReadsNumbersRatiosAndShifts) {
    struct Case {
        const char* text;
        int type;
        double ratio, shift, value;
        bool none;
    };
    const int R = NumberProperty::TYPE_RATIO, N = NumberProperty::TYPE_NUMBER;
    // A text with a percent sign is a ratio plus an optional shift; without one it is a plain
    // number. An empty part counts as 0, as in "%-8", and surrounding blanks are ignored. Only the
    // empty text is "none", which tells it apart from a written 0.
    for (const Case& c :
         {Case{"", N, 0, 0, 0, true}, Case{"652", N, 0, 0, 652, false}, Case{"-900", N, 0, 0, -900, false},
          Case{" 0 ", N, 0, 0, 0, false}, Case{"12.5", N, 0, 0, 12.5, false}, Case{"100%", R, 1, 0, 0, false},
          Case{"0%", R, 0, 0, 0, false}, Case{"40%", R, 0.4, 0, 0, false},
          Case{"50%-20", R, 0.5, -20, 0, false}, Case{"100%-30", R, 1, -30, 0, false},
          Case{"50%+480", R, 0.5, 480, 0, false}, Case{"50%0", R, 0.5, 0, 0, false},
          Case{"%-8", R, 0, -8, 0, false}}) {
        NumberProperty p = NumberProperty::read(c.text);
        EXPECT_EQ(p.type(), c.type) << c.text;
        EXPECT_DOUBLE_EQ(p.ratio(), c.ratio) << c.text;
        EXPECT_DOUBLE_EQ(p.shift(), c.shift) << c.text;
        // A ratio has the value 0 here because it has not yet been evaluated against a parent's
        // length.
        EXPECT_DOUBLE_EQ(p.value(), c.value) << c.text;
        EXPECT_EQ(p.none(), c.none) << c.text;
        EXPECT_EQ(p.text(), c.text);
    }
    // Text that is no number gives NaN in the part it belongs to, so it can't be mistaken for a
    // real 0.
    EXPECT_TRUE(std::isnan(NumberProperty::read("wide").value()));
    EXPECT_TRUE(std::isnan(NumberProperty::read("x%").ratio()));
    EXPECT_TRUE(std::isnan(NumberProperty::read("50%-a").shift()));
    NumberProperty half = NumberProperty::read("50%-20");
    // 1000 * 0.5 - 20 = 480. evaluate also stores the result, which value() returns afterwards.
    EXPECT_DOUBLE_EQ(half.evaluate(1000), 480);
    EXPECT_DOUBLE_EQ(half.value(), 480);
}

class Geometry : public ::testing::Test {
protected:
    void SetUp() override {
        // "a" and "b" mix ratios with shifts, while "c" has empty sizes and children with a gap
        // between them for the content tests.
        bed.add("Box.xml", R"(
            <Element name="box" x="0" y="0" width="1000" height="600">
                <Element name="a" x="50%-20" y="100%-80" width="100%" height="10"/>
                <Element name="b" x="0%" y="50%+20" width="100%-60" height="50%"/>
                <Element name="c" x="50%" y="0" width="" height="">
                    <Element name="c1" x="0" y="10" width="30" height="40"/>
                    <Element name="c2" x="0" y="60" width="30" height="15"/>
                </Element>
            </Element>)");
        box = bed.make("Box");
        ASSERT_NE(box, nullptr);
    }
    Testbed bed;
    Element* box = nullptr;
};

TEST_F(Geometry, PercentagesOfTheParentWithShifts) {
    Element* a = box->findChild("a");
    Element* b = box->findChild("b");
    // 1000 * 50% - 20 = 480 across and 600 - 80 = 520 down: x is a share of the parent's width, y
    // of its height.
    EXPECT_DOUBLE_EQ(a->x(), 480);
    EXPECT_DOUBLE_EQ(a->y(), 520);
    EXPECT_DOUBLE_EQ(a->width(), 1000);
    EXPECT_DOUBLE_EQ(b->x(), 0);
    EXPECT_DOUBLE_EQ(b->y(), 320);
    EXPECT_DOUBLE_EQ(b->DisplayObject::y(), 320) << "placed, not only computed";
}

TEST_F(Geometry, AGrowingParentReLaysItsChildrenInOneOperation) {
    Element* c = box->findChild("c");
    Element* b = box->findChild("b");
    EXPECT_DOUBLE_EQ(c->DisplayObject::x(), 500);
    EXPECT_DOUBLE_EQ(b->width(), 940);
    // No frame runs between this write and the checks, so the children must be laid out inside the
    // setter: c moves to 600 and b becomes 1200 - 60 = 1140 wide.
    box->setWidth(1200);
    EXPECT_DOUBLE_EQ(c->DisplayObject::x(), 600);
    EXPECT_DOUBLE_EQ(b->widthProperty().value(), 1140);
    // b now stands at 800 * 50% + 20 = 420.
    box->setHeight(800);
    EXPECT_DOUBLE_EQ(b->DisplayObject::y(), 420);
}

TEST_F(Geometry, EmptySizesReadTheContentOrTheChildren) {
    Element* c = box->findChild("c");
    // Containers draw nothing themselves: give the children something to show.
    for (auto [name, h] : {std::pair{"c1", 40}, {"c2", 15}})
        c->findChild(name)->setContent(std::make_unique<platform::display::Bitmap>(
            std::make_shared<platform::render::PixelBuffer>(30, h)));
    // The two empty sizes differ: the width stays 0 although the children now show pictures 30
    // wide.
    EXPECT_DOUBLE_EQ(c->width(), 0) << "an empty width without content reads its value";
    // c1 covers 10 to 50 and c2 covers 60 to 75, so the bounds run from 10 to 75. The gap between
    // them counts, the space above the first does not.
    EXPECT_DOUBLE_EQ(c->height(), 65) << "an empty height reads the bounds of what it holds";

    auto pixels = std::make_shared<platform::render::PixelBuffer>(80, 24);
    auto* picture = box->findChild("a");
    // Emptying the width hands it over to the content, so the 80 by 24 picture decides it while
    // the height stays at its written 10.
    picture->setProperty("width", "");
    picture->setContent(std::make_unique<platform::display::Bitmap>(pixels));
    EXPECT_DOUBLE_EQ(picture->width(), 80);
    EXPECT_DOUBLE_EQ(picture->height(), 10) << "a fixed height stays";
    picture->setProperty("height", "");
    EXPECT_DOUBLE_EQ(picture->height(), 24);
    picture->setProperty("width", "40");
    EXPECT_DOUBLE_EQ(picture->content()->width(), 40) << "the content is stretched";
}

TEST_F(Geometry, WritingARatioCoordinateOnlyReappliesItUntilItBecomesANumber) {
    Element* c = box->findChild("c");
    // The text is still "50%", so the written 300 is dropped and the child stays at 500. Only a
    // new text turns the coordinate into a number that setX can change.
    c->setX(300);
    EXPECT_DOUBLE_EQ(c->DisplayObject::x(), 500);
    c->setProperty("x", "300");
    EXPECT_DOUBLE_EQ(c->DisplayObject::x(), 300);
    c->setX(120);
    EXPECT_DOUBLE_EQ(c->DisplayObject::x(), 120);
    EXPECT_DOUBLE_EQ(c->x(), 120);
}

TEST_F(Geometry, ClippingCutsDrawingToTheWholeSizeWhateverItsText) {
    bed.add("Clip.xml",
            R"(<Element name="clip" clipping="false" x="0" y="0" width="50%+0.7" height="40.9"/>)");
    // The parent is the 1000 wide box, so the width is 500.7, which is cut to 500, as the height
    // of 40.9 is cut to 40. The attribute's mere presence turns clipping on, even with the text
    // "false".
    Element* clip = bed.make("Clip", box);
    ASSERT_TRUE(clip->clipRect().has_value());
    EXPECT_EQ(*clip->clipRect(), (platform::display::Rect{0, 0, 500, 40}));
    // 801 * 50% + 0.7 = 401.2, so the clip rectangle follows the parent and becomes 401 wide.
    box->setWidth(801);
    EXPECT_EQ(*clip->clipRect(), (platform::display::Rect{0, 0, 401, 40}));
    EXPECT_FALSE(box->clipRect().has_value());
}

// An effect that records what it was given.
class ProbeEffect : public IEffect {
public:
    explicit ProbeEffect(std::string parameter) : parameter(std::move(parameter)) {}
    void addTarget(Element& element) override {
        target = &element;
        // Looked up at the moment the effect is added, so it proves that the children were already
        // there.
        contentExisted = element.findChild("content") != nullptr;
        log().push_back("add " + parameter);
    }
    void destroy() override { log().push_back("destroy " + parameter); }
    static std::vector<std::string>& log() {
        static std::vector<std::string> entries;
        return entries;
    }
    std::string parameter;
    Element* target = nullptr;
    bool contentExisted = false;
};

TEST(Effects, CreatedAfterTheChildrenInOrderAndDestroyedWithTheElement) {
    Testbed bed;
    ProbeEffect::log().clear();
    EffectedSprite::signEffect("ProbeA",
                               [](const std::string& p) { return std::make_unique<ProbeEffect>(p); });
    EffectedSprite::signEffect("ProbeB",
                               [](const std::string& p) { return std::make_unique<ProbeEffect>("B" + p); });
    // Entries are split at ";" and the parameter is what stands between the first and second ":",
    // so the first entry gets "|" and "ignored" is dropped. The unknown name is skipped, which
    // leaves three effects.
    bed.add("Fx.xml", R"(
        <Element name="list" clipping="" effects="ProbeA:|:ignored;Unknown:x;ProbeB;ProbeA" x="0" y="0" width="10" height="10">
            <Element name="content" x="0" y="0" width="" height=""/>
        </Element>)");
    Element* list = bed.make("Fx");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->effects().size(), 3u);
    auto* first = dynamic_cast<ProbeEffect*>(list->effects()[0].get());
    EXPECT_EQ(first->parameter, "|");
    EXPECT_EQ(first->target, list);
    EXPECT_TRUE(first->contentExisted);
    EXPECT_EQ(ProbeEffect::log(), (std::vector<std::string>{"add |", "add B", "add "}));
    // Effects are destroyed in the order they were added, not in reverse.
    list->removeFromStage();
    EXPECT_EQ(ProbeEffect::log(),
              (std::vector<std::string>{"add |", "add B", "add ", "destroy |", "destroy B", "destroy "}));
}

TEST(ElementIdentity, IDsCountUpAndNeverRepeat) {
    auto a = std::make_unique<Element>();
    auto b = std::make_unique<Element>();
    // Freeing an ID before the next element is made shows that it is not handed out again: c still
    // gets b's ID plus one.
    a.reset();
    auto c = std::make_unique<Element>();
    EXPECT_GE(b->ID(), 1);
    EXPECT_EQ(c->ID(), b->ID() + 1);
}

}  // namespace
}  // namespace orvex::ui
