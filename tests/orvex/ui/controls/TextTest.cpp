/*
 * Checks a text input that shows a hint while it is empty, by focusing, typing and clicking
 * through the stage. Gaining focus takes the hint out of the inner field, and losing it with
 * nothing typed puts the hint back; `getText` reads the hint as an empty string. Typed input goes
 * to the focused field, so a test has to focus before it types.
 */
#include <gtest/gtest.h>

#include <string>

#include "orvex/ui/controls/ControlsTestbed.h"
#include "platform/display/KeyboardEvent.h"

namespace {

using controls_test::ControlsTestbed;
using orvex::ui::elements::text::Text;
using platform::text::TextField;
namespace keys = platform::display::keys;

class TextTest : public ::testing::Test {
protected:
    Text* make(const std::string& attributes) {
        return bed.make<Text>(
            "<Text name=\"t\" x=\"100\" y=\"100\" width=\"340\" height=\"50\" size=\"24\" " + attributes +
            "/>");
    }
    void focus(Text* text) { bed.stage.setFocus(text->field()); }
    void leave() { bed.stage.setFocus(nullptr); }
    void type(const std::string& utf8) { bed.stage.injectTextInput(utf8); }
    void backspace(int times) {
        for (int i = 0; i < times; ++i) bed.stage.injectKeyDown(keys::Backspace);
    }

    ControlsTestbed bed;
};

TEST_F(TextTest, PasswordHintAndMaskingCycle) {
    Text* text = make("text=\"请输入密码\" password=\"true\"");
    TextField* field = text->field();
    ASSERT_NE(field, nullptr);
    // Untouched: the hint, readable.
    EXPECT_EQ(field->text(), "请输入密码");
    EXPECT_FALSE(field->displayAsPassword());
    EXPECT_EQ(text->getText(), "");

    focus(text);
    EXPECT_EQ(field->text(), "");
    // The mask goes on as the hint leaves and off again when the hint returns, so the hint stays
    // readable while real input does not.
    EXPECT_TRUE(field->displayAsPassword());
    type("abc");
    leave();
    EXPECT_EQ(field->text(), "abc");
    EXPECT_TRUE(field->displayAsPassword());
    EXPECT_EQ(text->getText(), "abc");

    focus(text);
    EXPECT_EQ(field->text(), "abc");  // typed text is not taken for the hint
    backspace(3);
    leave();
    EXPECT_EQ(field->text(), "请输入密码");
    EXPECT_FALSE(field->displayAsPassword());
    EXPECT_EQ(text->getText(), "");
}

TEST_F(TextTest, PressOnTheFieldTakesTheHintAway) {
    Text* text = make("text=\"请输入用户名\"");
    bed.stage.injectClick(120, 120);
    EXPECT_TRUE(text->field()->focused());
    EXPECT_EQ(text->field()->text(), "");
    EXPECT_FALSE(text->field()->displayAsPassword());
    type("pupil");
    // This point is outside the field's box, so the click takes the focus away. The typed text has
    // to survive that.
    bed.stage.injectClick(5, 5);
    EXPECT_EQ(text->getText(), "pupil");
}

TEST_F(TextTest, TypingTheHintReadsAsNothing) {
    Text* text = make("text=\"user\"");
    focus(text);
    type("user");
    leave();
    // The hint is recognised by its value, so typed text equal to it reads the same as an
    // untouched field.
    EXPECT_EQ(text->getText(), "");
}

TEST_F(TextTest, LengthLimitsWhatTheUserTypes) {
    struct Case {
        const char* length;
        int maxChars;
        std::size_t kept;
    };
    // A length that is empty or not a number gives 0, which means no limit, so all 20 digits stay.
    for (const Case& c : {Case{"16", 16, 16}, Case{"abc", 0, 20}, Case{"", 0, 20}}) {
        Text* text = make(std::string("length=\"") + c.length + "\"");
        EXPECT_EQ(text->maxChars(), c.maxChars) << c.length;
        focus(text);
        type("12345678901234567890");
        EXPECT_EQ(text->getText().size(), c.kept) << c.length;
        leave();
    }
    Text* chinese = make("length=\"16\"");
    focus(chinese);
    type("一二三四五六七八九十一二三四五六七八");
    // Of the 18 characters typed 16 stay: the limit counts characters, not UTF-8 bytes, of which
    // each of these takes three.
    EXPECT_EQ(chinese->field()->length(), 16u);
}

TEST_F(TextTest, FieldBoxIsTheElementsSizeAndTakesTheFormat) {
    Text* text = make("color=\"0x444444\" align=\"center\" text=\"hint\"");
    TextField* field = text->field();
    EXPECT_DOUBLE_EQ(field->boxWidth(), 340);
    EXPECT_DOUBLE_EQ(field->boxHeight(), 50);
    // The size attributes resize the field's box; a stretched field would show another scale here.
    EXPECT_DOUBLE_EQ(field->scaleX(), 1);
    EXPECT_DOUBLE_EQ(text->width(), 340);
    EXPECT_EQ(field->defaultTextFormat().color.value_or(0), 0x444444u);
    EXPECT_EQ(field->defaultTextFormat().align.value_or(platform::text::TextAlign::Left),
              platform::text::TextAlign::Center);
    EXPECT_EQ(field->styledText().spans.at(0).style.color, 0x444444u);
    EXPECT_DOUBLE_EQ(field->styledText().spans.at(0).style.size, 24);

    // A new colour has to restyle the text already shown, not just text set later.
    text->setProperty("color", "0xe5534b");
    EXPECT_EQ(field->styledText().spans.at(0).style.color, 0xE5534Bu);
}

TEST_F(TextTest, SetTextPutsAnyTextButAMissingOne) {
    Text* text = make("text=\"hint\"");
    EXPECT_TRUE(text->setText(std::string("typed")));
    EXPECT_EQ(text->getText(), "typed");
    // An empty string is a real value: the field goes blank and the hint stays away. A missing one
    // is refused with false and changes nothing.
    EXPECT_TRUE(text->setText(std::string()));
    EXPECT_EQ(text->field()->text(), "");
    EXPECT_FALSE(text->setText(std::nullopt));
    EXPECT_EQ(text->field()->text(), "");
}

TEST_F(TextTest, BadAlignIsTraced) {
    Text* text = make("align=\"justify\"");
    EXPECT_TRUE(bed.traced("\"justify\" is not a valid value for \"align\" in Lable."));
    EXPECT_FALSE(text->format().align.has_value());
}

}  // namespace
