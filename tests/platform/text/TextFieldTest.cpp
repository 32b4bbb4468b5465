/*
 * Runs a text field on a stage without a window: first measuring, markup, the raster cache and
 * drawing, then input. TextFieldTest provides the stage and one field, and TextInputTest makes
 * that field an editable box and counts its events. Input is injected into the stage, which hands
 * it to the field, and the tests read back text, caret, selection and layout. Frames are drawn
 * only when a test asks for one, so raster counts can be followed step by step. The clipboard is
 * shared, so a test that pastes first puts its own text there.
 */
#include "platform/text/TextField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/render/Renderer.h"
#include "platform/text/Clipboard.h"
#include "platform/text/HtmlParser.h"
#include "platform/text/Utf8.h"

namespace platform::text {
namespace {

using display::Container;
using display::Stage;

// Face, bold, italic and underline stay unset, so applying this format to a text changes only its
// size and colour.
TextFormat format(double size, std::uint32_t color = 0xffffff) {
    TextFormat f;
    f.size = size;
    f.color = color;
    return f;
}

class TextFieldTest : public ::testing::Test {
protected:
    TextFieldTest() : loop(ClockKind::Virtual), stage(&loop) {
        stage.setSize(800, 600);
        field = stage.emplaceChild<TextField>();
        field->setDefaultTextFormat(format(20));
    }

    // Has to stay before the stage, which is built with its address and must be destroyed first.
    Loop loop;
    Stage stage;
    // Belongs to the stage, so the fixture never deletes it.
    TextField* field = nullptr;
};

TEST_F(TextFieldTest, ASingleLineFieldIsTheSizeOfItsText) {
    field->setText("Hello 世界");
    EXPECT_GT(field->textWidth(), 50);
    EXPECT_GT(field->textHeight(), 20);
    EXPECT_DOUBLE_EQ(field->width(), field->textWidth());
    EXPECT_DOUBLE_EQ(field->height(), field->textHeight());
    EXPECT_EQ(field->numLines(), 1);
    const double oneLine = field->textWidth();
    field->setText("Hello 世界 and more");
    EXPECT_GT(field->width(), oneLine);
}

TEST_F(TextFieldTest, AMultiLineFieldWrapsInItsBox) {
    field->setMultiline(true);
    field->setAutoSize(false);
    field->setBoxSize(120, 300);
    field->setText("这是一个很长的中文句子需要在盒子里换行显示出来");
    EXPECT_GT(field->numLines(), 2);
    // The text's width is that of its wrapped lines and may be below 120, while the field's own
    // width is the box as it was set.
    EXPECT_LE(field->textWidth(), 120);
    EXPECT_EQ(field->width(), 120);
    EXPECT_EQ(field->height(), 300);

    field->setText("Latin words wrap only at the spaces between them");
    const TextLayout& layout = field->layoutAt(1);
    // The last line is left out because it ends with the text and not at a break. The space at
    // which a line breaks stays at that line's end.
    for (std::size_t i = 0; i + 1 < layout.lines.size(); ++i) {
        const GlyphRun& last = layout.lines[i].runs.back();
        EXPECT_EQ(last.text.back(), ' ');
    }
}

TEST_F(TextFieldTest, TextMeasuredAtScaleTwoIsTwiceAsWide) {
    field->setText("The quick brown fox 学习课程");
    // Both layouts are copies, so asking for the second cannot change the first.
    const TextLayout one = field->layoutAt(1);
    const TextLayout two = field->layoutAt(2);
    EXPECT_NEAR(two.width, 2 * one.width, 1.0);
    // On a stage scaled by 2 the local size stays the same within half a unit.
    const double local = field->textWidth();
    auto* zoom = stage.emplaceChild<Container>();
    zoom->setScale(2);
    auto* scaled = zoom->emplaceChild<TextField>();
    scaled->setDefaultTextFormat(format(20));
    scaled->setText("The quick brown fox 学习课程");
    // The text width is in the field's own units and ignores the container's scale; the bounds are
    // in those of the stage and so come out doubled.
    EXPECT_NEAR(scaled->textWidth(), local, 0.5);
    EXPECT_NEAR(scaled->getBounds(&stage).width, 2 * local, 1.0);
}

TEST_F(TextFieldTest, HtmlTextAndFormats) {
    field->setHtmlText("<font color=\"#ff0000\">红</font>黑");
    ASSERT_EQ(field->styledText().spans.size(), 2u);
    EXPECT_EQ(field->text(), "红黑");
    EXPECT_EQ(field->styledText().spans[0].style.color, 0xff0000u);
    EXPECT_EQ(field->styledText().spans[1].style.color, 0xffffffu);  // the default format's

    // The generated HTML reads back to the same runs.
    const StyledText before = field->styledText();
    field->setHtmlText(field->htmlText());
    EXPECT_EQ(field->styledText().spans, before.spans);

    // Applied to the whole text, a format sets only what it sets.
    TextFormat size;
    // Only the size is set here, so the red of the first run has to survive.
    size.size = 30;
    field->setTextFormat(size);
    EXPECT_EQ(field->styledText().spans[0].style.size, 30);
    EXPECT_EQ(field->styledText().spans[0].style.color, 0xff0000u);
    TextFormat colour;
    colour.color = 0x00ff00;
    // Both runs already have size 30, so once the colour is the same nothing tells them apart.
    field->setTextFormat(colour);
    ASSERT_EQ(field->styledText().spans.size(), 1u);  // equal runs merge
    EXPECT_EQ(field->styledText().spans[0].style.color, 0x00ff00u);
}

// What htmlText generates reads back to the field's runs, whatever their faces,
// colours, sizes and texts (parsed, as any markup is, around the plain look).
TEST_F(TextFieldTest, GeneratedHtmlReadsBackForAwkwardValues) {
    struct Case {
        const char* what;
        std::string face;
        std::string text;
        std::uint32_t color;
        double size;
    };
    // The size with many decimals makes sure that the generated markup keeps the full precision of
    // a double. Line ends in the texts may be changed when they are stored, so the check below
    // compares with the stored spans and not with these strings.
    const Case cases[] = {
        {"line breaks in the face", "a\nb\r\nc\rd", "x", 0x000000, 12},
        {"quotes", "Noto \"Sans\" 'SC'", "\"quoted\" 'single'", 0xffffff, 1},
        {"markup characters", "A&B <i> &amp; &#10; >", "<br> &lt; & &#9; ]]> <!-- c --> <?x?>", 0x0a0b0c,
         512},
        {"whitespace at the ends", " \t lead", "\ttext between tabs\t", 0x123456, 22.5},
        {"whitespace only", " \t\n\v\f ", "  ", 0x654321, 12.345678901234567},
        {"control characters", "a\tb\vc\fd", "x\vy\fz\x01", 0x00ff00, 7},
        {"Chinese", "微软雅黑 Light", "中文\n\n第二行\n", 0xf57e20, 30},
        {"line ends of the text", "Face", "\nfirst\r\nsecond\rthird\n", 0x444444, 18},
        {"an empty face", "", "plain", 0xcccccc, 12},
    };
    for (const Case& c : cases) {
        TextFormat look = format(c.size, c.color);
        look.face = c.face;
        look.bold = true;
        field->setDefaultTextFormat(look);
        field->setText(c.text);
        // A second run in another look: the runs must not run into each other.
        TextFormat other = format(c.size + 1, c.color ^ 0xffffff);
        other.face = c.face + " 2";
        other.italic = true;
        other.underline = true;
        field->setDefaultTextFormat(other);
        // An empty range at the end appends. The new text takes the default format set just
        // before, while the text already there keeps its own, which gives the two runs.
        field->replaceText(field->length(), field->length(), c.text + "尾");
        ASSERT_EQ(field->styledText().spans.size(), 2u) << c.what;

        const std::string html = field->htmlText();
        // Parsed around a plain style and not around the field's default, so the markup itself has
        // to say everything in which the runs differ from the plain look.
        EXPECT_EQ(HtmlParser::parse(html, RunStyle{}).spans, field->styledText().spans) << c.what << "\n"
                                                                                        << html;
    }
    // The fuzzer's reproducer: a line break in a face read from markup.
    field->setDefaultTextFormat({});
    field->setHtmlText("<font face=\"a&#10;b\">x</font>");
    ASSERT_EQ(field->styledText().spans.size(), 1u);
    EXPECT_EQ(field->styledText().spans[0].style.face, "a\nb");
    EXPECT_EQ(HtmlParser::parse(field->htmlText(), RunStyle{}).spans, field->styledText().spans);
}

// A format holds the field to what markup can say: sizes within the markup's
// bounds, faces of valid UTF-8 and of at most MAX_FACE_LENGTH bytes.
TEST_F(TextFieldTest, FormatsAreHeldToTheBoundsOfTheMarkup) {
    TextFormat look;
    look.face = "Named";
    look.size = 1e9;
    field->setDefaultTextFormat(look);
    field->setText("x");
    EXPECT_EQ(field->styledText().spans[0].style.size, RunStyle::MAX_SIZE);
    // Below the smallest size, so it is raised, just as the huge one above was lowered. The stray
    // byte in the face is replaced and the rest of the name kept.
    look.size = 0;
    look.face = "bad \xff";
    field->setTextFormat(look);
    EXPECT_EQ(field->styledText().spans[0].style.size, RunStyle::MIN_SIZE);
    EXPECT_EQ(field->styledText().spans[0].style.face, "bad \uFFFD");
    look.size = std::nan("");
    // Half the limit in bytes as given, but one and a half times the limit once each bad byte has
    // become U+FFFD. The limit applies to the repaired name, so the face is refused and the old
    // one stays.
    look.face = std::string(RunStyle::MAX_FACE_LENGTH / 2, '\xff');  // three bytes each once valid
    field->setTextFormat(look);
    EXPECT_EQ(field->styledText().spans[0].style.size, RunStyle::MIN_SIZE);  // unchanged
    EXPECT_EQ(field->styledText().spans[0].style.face, "bad \uFFFD");
    // An escaped ampersand takes five characters, so the attribute is five times the limit long.
    // It reads back only if the parser measures the face after decoding.
    look.face = std::string(RunStyle::MAX_FACE_LENGTH, '&');  // the longest face, escaped fivefold
    field->setTextFormat(look);
    EXPECT_EQ(HtmlParser::parse(field->htmlText(), RunStyle{}).spans, field->styledText().spans);

    // Text replaced through the API is stored as setText stores it.
    field->replaceText(0, 1, std::string("a\r\nb\0c", 7));
    EXPECT_EQ(field->text(), "a\nbc");
}

TEST_F(TextFieldTest, BadInputNeverBreaksTheField) {
    auto renderer = render::Renderer::createHeadless(200, 100);
    ASSERT_TRUE(renderer) << renderer.error().message;
    // No result is checked in this loop: the test is that each text gets through parsing, layout
    // and drawing.
    for (const char* html :
         {"", "<font size=\"-40\">x", "\xff\xfe\xfd", "<<<>>>&&&;;", "<p><p><br></p></font>"}) {
        field->setHtmlText(html);
        renderer.value()->render(stage, render::RenderMode::Always);
    }
    // The first two bytes of a three-byte character: together they give one U+FFFD, not two.
    field->setText("\xe4\xb8");  // a cut-off character
    EXPECT_EQ(field->text(), "\uFFFD");
    field->setText("");
    // An empty text measures nothing at all, not the height of an empty line.
    EXPECT_EQ(field->textWidth(), 0);
    EXPECT_EQ(field->textHeight(), 0);
    field->setMultiline(true);
    field->setAutoSize(false);
    field->setBoxSize(0, 0);
    field->setText("零尺寸的盒子 zero box");
    renderer.value()->render(stage, render::RenderMode::Always);
    // A negative width counts as 0. The height that is not a number must not upset the drawing
    // that follows.
    field->setBoxSize(-3, std::nan(""));
    EXPECT_EQ(field->boxWidth(), 0);
    renderer.value()->render(stage, render::RenderMode::Always);
}

TEST_F(TextFieldTest, TheRasterIsCachedUntilTextFormatOrScaleChange) {
    auto created = render::Renderer::createHeadless(400, 200);
    ASSERT_TRUE(created) << created.error().message;
    render::Renderer& renderer = *created.value();
    field->setText("Cached 缓存");

    renderer.render(stage, render::RenderMode::Always);
    EXPECT_EQ(field->rasterCount(), 1u);
    // RenderMode::Always draws even when nothing has changed, so a steady count means that the
    // raster was reused and not that the frame was skipped.
    renderer.render(stage, render::RenderMode::Always);
    renderer.render(stage, render::RenderMode::Always);
    EXPECT_EQ(field->rasterCount(), 1u);

    field->setText("Changed 改变");
    renderer.render(stage, render::RenderMode::Always);
    EXPECT_EQ(field->rasterCount(), 2u);

    field->setTextFormat(format(24, 0x00ff00));
    renderer.render(stage, render::RenderMode::Always);
    EXPECT_EQ(field->rasterCount(), 3u);

    // The raster is made for the pixels on the screen, so a new scale needs a new one although the
    // text's own size stays the same.
    field->setScale(2);
    renderer.render(stage, render::RenderMode::Always);
    EXPECT_EQ(field->rasterCount(), 4u);
    ASSERT_TRUE(field->raster());
    EXPECT_NEAR(field->raster()->width, 2 * field->textWidth(), 3.0);  // with room for overhangs

    field->setPosition(30, 40);  // moving is not a change of the text
    renderer.render(stage, render::RenderMode::Always);
    EXPECT_EQ(field->rasterCount(), 4u);
}

TEST_F(TextFieldTest, TheTextIsDrawnWhereTheFieldIs) {
    auto created = render::Renderer::createHeadless(300, 100);
    ASSERT_TRUE(created) << created.error().message;
    field->setDefaultTextFormat(format(40, 0xff0000));
    field->setText("中文");
    field->setPosition(100, 20);
    created.value()->render(stage, render::RenderMode::Always);
    auto pixels = created.value()->readPixels();
    ASSERT_TRUE(pixels);
    int inside = 0, outside = 0;
    for (int y = 0; y < pixels.value().height; ++y) {
        for (int x = 0; x < pixels.value().width; ++x) {
            const render::Color c = pixels.value().at(x, y);
            // Strong red only, so that the faint edge pixels of the glyphs and the background do
            // not count.
            const bool red = c.r > 200 && c.g < 60;
            // One more unit to the right and below allows for rounding to whole pixels.
            const bool within =
                x >= 100 && x < 100 + field->width() + 1 && y >= 20 && y < 20 + field->height() + 1;
            (within ? inside : outside) += red;
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
}

// ---- input

class TextInputTest : public TextFieldTest {
protected:
    TextInputTest() {
        field->setEditable(true);
        field->setAutoSize(false);
        field->setBoxSize(300, 40);
        field->setPosition(10, 10);
        field->addEventListener(display::FocusEvent::FOCUS_IN, [this](display::Event&) { ++focusIns; });
        field->addEventListener(display::FocusEvent::FOCUS_OUT, [this](display::Event&) { ++focusOuts; });
        field->addEventListener(TextField::CHANGE, [this](display::Event&) { ++changes; });
    }

    void focusByPointer() { stage.injectClick(20, 20); }
    void type(const std::string& text) { stage.injectTextInput(text); }
    void key(display::KeyCode code, unsigned modifiers = 0) { stage.injectKeyDown(code, modifiers); }

    int focusIns = 0;
    int focusOuts = 0;
    int changes = 0;
};

TEST_F(TextInputTest, FocusIsGainedByPointerAndLostElsewhere) {
    EXPECT_FALSE(field->focused());
    focusByPointer();
    EXPECT_TRUE(field->focused());
    EXPECT_EQ(stage.focus(), field);
    EXPECT_EQ(focusIns, 1);
    EXPECT_TRUE(stage.textInputActive());
    stage.injectClick(600, 500);  // on nothing
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(focusOuts, 1);
    EXPECT_FALSE(stage.textInputActive());
    // Typing without focus reaches nobody.
    type("lost");
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextInputTest, TypingEditingKeysAndSelection) {
    focusByPointer();
    type("hello");
    EXPECT_EQ(field->text(), "hello");
    EXPECT_EQ(field->caretIndex(), 5u);
    // The caret goes from 5 to 3 and X lands there. Backspace then takes the X before the caret
    // and Delete the "l" after it, which leaves "helo".
    key(display::keys::Left);
    key(display::keys::Left);
    type("X");
    EXPECT_EQ(field->text(), "helXlo");
    key(display::keys::Backspace);
    key(display::keys::Delete);
    EXPECT_EQ(field->text(), "helo");
    // From 0 the selection grows over "he", and typing replaces it. That leaves the caret at 1,
    // behind the J, so Shift+End selects the "lo" that follows.
    key(display::keys::Home);
    key(display::keys::Right, display::ModShift);
    key(display::keys::Right, display::ModShift);
    EXPECT_EQ(field->selectedText(), "he");
    type("J");
    EXPECT_EQ(field->text(), "Jlo");
    key(display::keys::End, display::ModShift);
    EXPECT_EQ(field->selectedText(), "lo");
    key(display::keys::Backspace);
    EXPECT_EQ(field->text(), "J");
    key(display::keys::A, display::ModCtrl);
    EXPECT_EQ(field->selectedText(), "J");
    type("中文\n行");  // a single line takes no line breaks
    EXPECT_EQ(field->text(), "中文行");
    // The edits are three typed texts into the field, the J over a selection, two presses of
    // Backspace and one of Delete. Each reports at least one change.
    EXPECT_GE(changes, 7);
}

TEST_F(TextInputTest, APressPlacesTheCaret) {
    field->setText("abcdef");
    // Half a unit inside the left edge is nearest to the position before "a"; the click at 290 is
    // beyond the text and goes to its end.
    stage.injectClick(10 + 0.5, 20);
    EXPECT_EQ(field->caretIndex(), 0u);
    stage.injectClick(290, 20);
    EXPECT_EQ(field->caretIndex(), 6u);
    // Dragging selects.
    stage.injectPointerDown(10.5, 20);
    stage.injectPointerMove(290, 20);
    // A move is held back until it is flushed, so without this the checks or the release could
    // come before it.
    stage.flushPointerMove();
    stage.injectPointerUp(290, 20);
    EXPECT_EQ(field->selectedText(), "abcdef");
}

TEST_F(TextInputTest, ShiftPressExtendsTheSelectionFromTheCaret) {
    field->setText("abcdefgh");
    // Stage x of the caret before character i (the field is at 10, 10, scale 1).
    const auto at = [this](std::size_t i) { return 10 + field->layoutAt(1).caret(i).x + 0.4; };
    // The first click sets the anchor at 2, and the Shift click moves only the caret, to 5:
    // characters 2, 3 and 4 are selected.
    stage.injectClick(at(2), 20);
    stage.injectClick(at(5), 20, display::ModShift);
    EXPECT_EQ(field->selectedText(), "cde");
    EXPECT_EQ(field->caretIndex(), 5u);
    // Further Shift presses move the caret end and keep the anchor, as Shift+arrows do.
    stage.injectClick(at(0), 20, display::ModShift);
    EXPECT_EQ(field->selectedText(), "ab");
    EXPECT_EQ(field->caretIndex(), 0u);
    key(display::keys::Right, display::ModShift);
    EXPECT_EQ(field->selectedText(), "b");
    // Shift+press and drag: the drag goes on from the same anchor.
    stage.injectPointerDown(at(4), 20, display::PointerButton::Primary, false, display::ModShift);
    stage.injectPointerMove(at(7), 20);
    stage.flushPointerMove();
    stage.injectPointerUp(at(7), 20);
    EXPECT_EQ(field->selectedText(), "cdefg");
    // Other modifiers alone do not extend; a plain press collapses the selection.
    stage.injectClick(at(6), 20, display::ModCtrl);
    EXPECT_EQ(field->selectedText(), "");
    EXPECT_EQ(field->caretIndex(), 6u);

    // Into a field without focus: from where its caret was.
    stage.injectClick(600, 500);
    EXPECT_FALSE(field->focused());
    // The caret stayed at 6 when the focus went, and it becomes the anchor: from 6 back to 3 is
    // "def".
    stage.injectClick(at(3), 20, display::ModShift);
    EXPECT_TRUE(field->focused());
    EXPECT_EQ(field->selectedText(), "def");
}

TEST_F(TextInputTest, DraggingSelectsBothWaysAndPastTheBox) {
    field->setText("abcdefgh");
    const auto at = [this](std::size_t i) { return 10 + field->layoutAt(1).caret(i).x + 0.4; };
    stage.injectPointerDown(at(5), 20);
    // Dragging to the left: the anchor stays at 5 and the caret is the left end of the selection.
    stage.injectPointerMove(at(2), 20);
    stage.flushPointerMove();
    EXPECT_EQ(field->selectedText(), "cde");
    EXPECT_EQ(field->caretIndex(), 2u);
    // Another button's release does not end the drag; moves off the field still select.
    stage.injectPointerDown(at(2), 20, display::PointerButton::Secondary);
    stage.injectPointerUp(at(2), 20, display::PointerButton::Secondary);
    // Left of the field and below it. The position is held to the nearest one in the text, its
    // start, so the selection runs from 0 to the anchor at 5.
    stage.injectPointerMove(0, 300);
    stage.flushPointerMove();
    EXPECT_EQ(field->selectedText(), "abcde");
    stage.injectPointerUp(0, 300);
    // Released: moving no longer selects.
    stage.injectPointerMove(at(8), 20);
    stage.flushPointerMove();
    EXPECT_EQ(field->selectedText(), "abcde");
}

TEST_F(TextInputTest, MaxCharsHoldsForTypingPasteAndComposition) {
    field->setMaxChars(5);
    focusByPointer();
    // Input that is too long is cut to what fits, not refused as a whole.
    type("abcdefg");
    EXPECT_EQ(field->text(), "abcde");
    type("z");
    EXPECT_EQ(field->text(), "abcde");

    // Paste replaces the selection within the limit.
    Clipboard::setText("123456");
    // Selecting "de" frees two of the five places, so just "12" of the pasted text goes in.
    key(display::keys::Left, display::ModShift);
    key(display::keys::Left, display::ModShift);
    key(display::keys::V, display::ModCtrl);
    EXPECT_EQ(field->text(), "abc12");

    // An input method shows its composition in place and commits within the limit.
    key(display::keys::Left, display::ModShift);
    key(display::keys::Left, display::ModShift);
    key(display::keys::Left, display::ModShift);
    stage.injectTextEditing("zhong", 5, 0);
    EXPECT_EQ(field->composition(), "zhong");
    EXPECT_EQ(field->text(), "ab");  // the selection gave way to the composition
    // Two characters of text and the five letters being composed. The composition is laid out with
    // the text but is not part of it, so here it may exceed the limit of 5.
    EXPECT_EQ(field->layoutAt(1).charCount, 7u);
    // Committing ends the composition and is held to the limit: next to "ab" there is room for
    // three of the four characters.
    type("中国人民");
    EXPECT_EQ(field->composition(), "");
    EXPECT_EQ(field->text(), "ab中国人");
    EXPECT_EQ(Utf8::length(field->text()), 5u);

    // Zero means no limit; counted in characters, not bytes.
    field->setMaxChars(0);
    // Eight more on top of five.
    type("长长长长长长长长");
    EXPECT_EQ(Utf8::length(field->text()), 13u);
}

TEST_F(TextInputTest, AbandonedCompositionLeavesTheTextAlone) {
    focusByPointer();
    type("ab");
    stage.injectTextEditing("ni", 2, 0);
    EXPECT_EQ(field->composition(), "ni");
    // An empty composition means that the input method has given up, so nothing is committed.
    stage.injectTextEditing("", 0, 0);
    EXPECT_EQ(field->composition(), "");
    stage.injectTextEditing("hao", 1, 0);
    // Losing the focus also discards what was being composed and does not turn it into text.
    stage.injectClick(600, 500);  // focus lost mid-composition
    EXPECT_EQ(field->composition(), "");
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(TextInputTest, APasswordFieldIsMaskedAndRefusesCopyAndCut) {
    field->setDisplayAsPassword(true);
    focusByPointer();
    type("secret");
    EXPECT_EQ(field->text(), "secret");
    const TextLayout& shown = field->layoutAt(1);
    ASSERT_EQ(shown.lines[0].runs.size(), 1u);
    std::string bullets;
    for (int i = 0; i < 6; ++i) bullets += "\u2022";
    // One bullet for each character, while text() still returns what was typed.
    EXPECT_EQ(shown.lines[0].runs[0].text, bullets);

    // A known value, so that any write by copy or cut would show. A refused cut also must not
    // delete the selection.
    Clipboard::setText("untouched");
    key(display::keys::A, display::ModCtrl);
    key(display::keys::C, display::ModCtrl);
    EXPECT_EQ(Clipboard::text(), "untouched");
    key(display::keys::X, display::ModCtrl);
    EXPECT_EQ(Clipboard::text(), "untouched");
    EXPECT_EQ(field->text(), "secret");

    // Paste into it still works, and unmasking shows the text.
    Clipboard::setText("pw");
    // Everything is still selected after the refused cut, so the paste replaces the whole text.
    key(display::keys::V, display::ModCtrl);
    EXPECT_EQ(field->text(), "pw");
    field->setDisplayAsPassword(false);
    EXPECT_EQ(field->layoutAt(1).lines[0].runs[0].text, "pw");
}

TEST_F(TextInputTest, CopyCutAndPasteInAPlainField) {
    focusByPointer();
    type("copy me");
    key(display::keys::A, display::ModCtrl);
    key(display::keys::C, display::ModCtrl);
    EXPECT_EQ(Clipboard::text(), "copy me");
    key(display::keys::X, display::ModCtrl);
    EXPECT_EQ(field->text(), "");
    // Pasting twice shows that the clipboard keeps its text and that the caret moves behind what
    // was pasted.
    key(display::keys::V, display::ModCtrl);
    key(display::keys::V, display::ModCtrl);
    EXPECT_EQ(field->text(), "copy mecopy me");
}

TEST_F(TextInputTest, TheCaretBlinksOnTheLoopClockAndStaysInTheBox) {
    focusByPointer();
    auto created = render::Renderer::createHeadless(400, 100);
    ASSERT_TRUE(created);
    created.value()->render(stage, render::RenderMode::Always);
    const std::uint64_t rasters = field->rasterCount();
    // The clock is virtual, so the blink intervals pass without waiting. The count to compare with
    // was taken after the first frame, which had already made the raster it needed.
    loop.advance(TextField::CARET_BLINK_MS * 3);
    created.value()->render(stage, render::RenderMode::Always);
    EXPECT_EQ(field->rasterCount(), rasters);  // blinking redraws, it does not re-rasterise

    // Text longer than the box scrolls so that the caret stays visible.
    type("a long line of text that is much wider than the box of the field");
    // The rectangle already includes the scrolling, so it can be compared with the box directly;
    // the 0.01 is for rounding.
    const display::Rect caret = field->caretRect();
    EXPECT_GE(caret.x, 0);
    EXPECT_LE(caret.right(), field->boxWidth() + 0.01);
    // Going to the start has to scroll the text back as well, or the caret would lie left of the
    // box.
    key(display::keys::Home);
    EXPECT_NEAR(field->caretRect().x, 0, 0.01);
}

TEST_F(TextInputTest, ANonEditableFieldIgnoresInput) {
    field->setEditable(false);
    // Only input by the user is refused: the program can still set the text, and doing so sends no
    // change event.
    field->setText("fixed");
    focusByPointer();
    type("x");
    key(display::keys::Backspace);
    EXPECT_EQ(field->text(), "fixed");
    EXPECT_EQ(changes, 0);
}

TEST_F(TextInputTest, MultiLineInputTakesEnterAndMovesBetweenLines) {
    field->setMultiline(true);
    field->setBoxSize(300, 200);
    focusByPointer();
    type("first");
    key(display::keys::Enter);
    type("second");
    EXPECT_EQ(field->text(), "first\nsecond");
    // Up leaves the caret somewhere in the first line, so End is pressed to reach a known place:
    // 5, before the line break, which still counts as the first line.
    key(display::keys::Up);
    EXPECT_EQ(field->layoutAt(1).lineOf(field->caretIndex()), 0u);
    key(display::keys::End);
    EXPECT_EQ(field->caretIndex(), 5u);
    key(display::keys::Down);
    EXPECT_EQ(field->layoutAt(1).lineOf(field->caretIndex()), 1u);
}

}  // namespace
}  // namespace platform::text
