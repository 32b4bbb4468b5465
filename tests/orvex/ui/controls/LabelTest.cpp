#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/ui/controls/ControlsTestbed.h"

namespace {

using controls_test::ControlsTestbed;
using orvex::ui::elements::label::Label;
using platform::text::TextField;

class LabelTest : public ::testing::Test {
protected:
    Label* make(const std::string& attributes, platform::display::Container* parent = nullptr) {
        return bed.make<Label>("<Label name=\"l\" " + attributes + "/>", parent);
    }
    // The text's box in the label's parent.
    static platform::display::Rect box(Label* label) {
        TextField* field = label->field();
        return {label->x() + field->x(), label->y() + field->y(), field->width(), field->height()};
    }
    // Colour of each span of the shown text.
    static std::vector<std::uint32_t> colours(Label* label) {
        std::vector<std::uint32_t> out;
        for (const auto& span : label->field()->styledText().spans) out.push_back(span.style.color);
        return out;
    }

    ControlsTestbed bed;
};

TEST_F(LabelTest, OffsetsTruncateHalvesTowardZero) {
    using A = Label::Align;
    using V = Label::VAlign;
    EXPECT_EQ(Label::offsetOf(A::Left, 51), 0);
    EXPECT_EQ(Label::offsetOf(A::Center, 51), -25);
    EXPECT_EQ(Label::offsetOf(A::Center, 50.8), -25);
    EXPECT_EQ(Label::offsetOf(A::Right, 40), -40);
    EXPECT_EQ(Label::offsetOf(V::Top, 21), 0);
    EXPECT_EQ(Label::offsetOf(V::Middle, 21), -10);
    EXPECT_EQ(Label::offsetOf(V::Bottom, 20), -20);
}

TEST_F(LabelTest, TextIsAnchoredAtThePositionByBothAlignments) {
    struct Case {
        const char *align, *valign;
        double left, top;  // as fractions of the text's size back from the anchor
    };
    for (const Case& c : {Case{"left", "top", 0, 0}, Case{"center", "middle", 0.5, 0.5},
                          Case{"right", "bottom", 1, 1}, Case{"right", "top", 1, 0}}) {
        Label* label = make(std::string("x=\"100\" y=\"50\" width=\"\" height=\"\" size=\"20\" align=\"") +
                            c.align + "\" valign=\"" + c.valign + "\" text=\"Hello 你好\"");
        auto b = box(label);
        ASSERT_GT(b.width, 10);
        ASSERT_GT(b.height, 10);
        EXPECT_NEAR(b.x, 100 - c.left * b.width, 0.5) << c.align;
        EXPECT_NEAR(b.y, 50 - c.top * b.height, 0.5) << c.valign;
        if (c.left == 1) {
            EXPECT_DOUBLE_EQ(b.right(), 100);
        }
        if (c.top == 1) {
            EXPECT_DOUBLE_EQ(b.bottom(), 50);
        }
    }
}

TEST_F(LabelTest, CentredLabelStaysCentredWhateverItsText) {
    auto* parent =
        bed.make<orvex::ui::elements::element::Element>(R"(<Element x="0" y="0" width="800" height="100"/>)");
    Label* label =
        make("x=\"50%\" y=\"0\" width=\"\" height=\"\" size=\"24\" align=\"center\" text=\"a\"", parent);
    for (const char* text : {"short", "a much longer line of text", "中文的标题"}) {
        ASSERT_TRUE(label->setText(std::string(text)));
        auto b = box(label);
        EXPECT_NEAR(b.x + b.width / 2, 400, 0.5) << text;
    }
}

TEST_F(LabelTest, SingleLineLabelIgnoresTheTemplateSize) {
    Label* label = make("x=\"0\" y=\"0\" width=\"300\" height=\"90\" size=\"20\" text=\"abc\"");
    EXPECT_EQ(label->getProperty("width"), std::string());
    EXPECT_DOUBLE_EQ(label->width(), label->field()->width());
    EXPECT_LT(label->width(), 100);
    EXPECT_DOUBLE_EQ(label->field()->scaleX(), 1);
}

TEST_F(LabelTest, MultiLineLabelWrapsInItsBox) {
    Label* label = make(
        "x=\"0\" y=\"0\" width=\"120\" height=\"200\" size=\"20\" multiline=\"true\" "
        "text=\"one two three four five six seven eight\"");
    EXPECT_TRUE(label->multiline());
    EXPECT_DOUBLE_EQ(label->field()->boxWidth(), 120);
    EXPECT_DOUBLE_EQ(label->field()->boxHeight(), 200);
    EXPECT_DOUBLE_EQ(label->field()->scaleX(), 1);
    EXPECT_GT(label->field()->numLines(), 1);
    EXPECT_DOUBLE_EQ(label->width(), 120);
}

TEST_F(LabelTest, FormatOfTheTemplateReachesTheText) {
    Label* label = make(
        "x=\"0\" y=\"0\" width=\"\" height=\"\" size=\"26\" color=\"0xF57E20\" font=\"Noto Sans CJK SC\" "
        "text=\"abc\"");
    ASSERT_EQ(label->field()->styledText().spans.size(), 1u);
    const auto& style = label->field()->styledText().spans[0].style;
    EXPECT_DOUBLE_EQ(style.size, 26);
    EXPECT_EQ(style.color, 0xF57E20u);
    EXPECT_EQ(style.face, "Noto Sans CJK SC");
    EXPECT_EQ(label->getColor(), 0xF57E20u);
    EXPECT_EQ(label->getText(), "abc");
}

TEST_F(LabelTest, HtmlGoesInsideTheLabelsFontWrapper) {
    Label* label = make(
        "x=\"0\" y=\"0\" width=\"\" height=\"\" size=\"22\" color=\"0x1A2B3C\" "
        "font=\"Microsoft YaHei Light\"");
    EXPECT_EQ(label->wrapHtml("共<b>3</b>节"),
              "<font color=\"#1a2b3c\" size=\"22\" face=\"Microsoft YaHei Light\">共<b>3</b>节</font>");
    EXPECT_EQ(Label::readColor("0x00000A"), 0x00000Au);

    ASSERT_TRUE(label->setHtml("a<font color=\"#ff0000\" size=\"30\">b</font>"));
    EXPECT_EQ(label->getText(), "ab");
    // Inner font tags override the wrapper.
    EXPECT_EQ(colours(label), (std::vector<std::uint32_t>{0x1A2B3C, 0xFF0000}));
    EXPECT_DOUBLE_EQ(label->field()->styledText().spans[1].style.size, 30);
    EXPECT_NE(label->getHtml().find("ff0000"), std::string::npos);
}

TEST_F(LabelTest, WrapperPadsTheColourToSixDigits) {
    Label* label = make("x=\"0\" y=\"0\" width=\"\" height=\"\" size=\"16\" color=\"0x0000ff\" font=\"F\"");
    EXPECT_EQ(label->wrapHtml("x"), "<font color=\"#0000ff\" size=\"16\" face=\"F\">x</font>");
}

TEST_F(LabelTest, HtmlAndTextNeedTheDisplayTree) {
    Label detached;
    EXPECT_FALSE(detached.setHtml("<b>x</b>"));
    EXPECT_FALSE(detached.setText(std::string("x")));
    EXPECT_EQ(detached.getText(), "");
}

TEST_F(LabelTest, MissingTextChangesNothing) {
    Label* label = make("x=\"0\" y=\"0\" width=\"\" height=\"\" text=\"kept\"");
    EXPECT_FALSE(label->setText(std::nullopt));
    EXPECT_EQ(label->getText(), "kept");
    EXPECT_TRUE(label->setText(std::string()));
    EXPECT_EQ(label->getText(), "");
}

TEST_F(LabelTest, ColourAndSizeChangeLiveOnTheWholeText) {
    Label* label = make(
        "x=\"200\" y=\"0\" width=\"\" height=\"\" size=\"16\" color=\"0x666666\" align=\"right\" "
        "text=\"42.5%\"");
    label->setColor(0xFFFFFF);
    EXPECT_EQ(colours(label), (std::vector<std::uint32_t>{0xFFFFFF}));
    ASSERT_TRUE(label->setText(std::string("43.0%")));
    EXPECT_EQ(colours(label), (std::vector<std::uint32_t>{0xFFFFFF}));
    EXPECT_EQ(label->getColor(), 0xFFFFFFu);

    const double narrow = label->field()->width();
    label->setProperty("size", "32");
    EXPECT_DOUBLE_EQ(label->field()->styledText().spans[0].style.size, 32);
    EXPECT_GT(label->field()->width(), narrow);
    EXPECT_DOUBLE_EQ(box(label).right(), 200);  // re-anchored
    EXPECT_EQ(label->getProperty("size"), std::string("32"));

    label->setProperty("color", "0x3bb273");
    EXPECT_EQ(colours(label), (std::vector<std::uint32_t>{0x3BB273}));
}

TEST_F(LabelTest, BadAlignmentIsTracedAndTheFormerOneStays) {
    Label* label =
        make("x=\"0\" y=\"0\" width=\"\" height=\"\" align=\"middle\" valign=\"centre\" text=\"a\"");
    EXPECT_TRUE(bed.traced("\"middle\" is not a valid value for \"align\" in Lable."));
    EXPECT_TRUE(bed.traced("\"centre\" is not a valid value for \"valign\" in Lable."));
    EXPECT_EQ(label->align(), Label::Align::Left);
    EXPECT_EQ(label->valign(), Label::VAlign::Top);
}

TEST_F(LabelTest, TakesNoPointerInput) {
    auto* under = bed.make<orvex::ui::elements::element::Element>(
        R"(<Picture name="under" x="0" y="0" width="300" height="100" content="material.download.check.Checked"/>)");
    make("x=\"10\" y=\"10\" width=\"\" height=\"\" size=\"40\" text=\"covering text\"");
    auto* hit = bed.stage.pointerTargetAt(30, 30);
    EXPECT_TRUE(hit == under || under->contains(hit));
}

}  // namespace
