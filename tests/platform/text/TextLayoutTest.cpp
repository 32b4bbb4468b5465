/*
 * Checks how styled text is split into lines, measured, aligned and hit-tested. Small helpers
 * build a one-style text, lay it out in a box and join a line's runs back into a string, so a test
 * can compare whole texts and spot lost or doubled characters. Break rules are tested on
 * LineBreaker alone, where entry i says whether a line may start at character i. Layout tests then
 * check that TextLayouter fills its lines by those rules. Many limits come from measured widths,
 * not from fixed pixel values.
 */
#include "platform/text/TextLayouter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text/FontLibrary.h"
#include "platform/text/HtmlParser.h"
#include "platform/text/LineBreaker.h"
#include "platform/text/Utf8.h"

namespace platform::text {
namespace {

RunStyle style(double size = 20, std::string face = "") {
    RunStyle s;
    s.face = std::move(face);
    s.size = size;
    return s;
}

// The default style is a temporary built afresh for each call and lives until the calling
// expression ends, so the reference stays valid throughout the append.
StyledText plain(std::string_view text, const RunStyle& s = style()) {
    StyledText out;
    out.append(text, s);
    return out;
}

// Runs are joined in stored order. Spaces at a wrap point are part of the result, while a hard
// break's newline is not.
std::string lineText(const TextLine& line) {
    std::string out;
    for (const GlyphRun& run : line.runs) out += run.text;
    return out;
}

// Any number passed as width switches wrapping on, even zero or a negative one.
TextLayout wrapped(const StyledText& text, double width, double scale = 1) {
    LayoutOptions options;
    options.scale = scale;
    options.wrapWidth = width;
    return TextLayouter::layout(text, options);
}

TEST(TextLayout, ChineseWrapsBetweenCharactersInsideTheBox) {
    const std::string text = "学习课程同学们好这是一个中文换行的测试句子没有空格";
    const TextLayout layout = wrapped(plain(text), 130);
    // This must stop the test on failure, because the first line and its first run are indexed
    // below. The text has 25 characters: at about 20 px each, six fill a line (120 px) and a
    // seventh would need 140.
    ASSERT_GT(layout.lines.size(), 2u);
    std::string joined;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, 130);
        EXPECT_GT(line.runs.size(), 0u);
        joined += lineText(line);
    }
    EXPECT_EQ(joined, text);  // nothing lost or doubled at the breaks
    // Every full line holds as many characters as fit: one more would not.
    Font* font = layout.lines[0].runs[0].font;
    ASSERT_NE(font, nullptr);
    const std::size_t perLine = layout.lines[0].charCount;
    // 学 stands in for whichever character comes next, which works as long as the font gives these
    // Han characters equal advances.
    EXPECT_GT(layout.lines[0].width + font->charWidth(U'学', Script::Han), 130);
    EXPECT_GE(perLine, 5u);
}

TEST(TextLayout, LatinWrapsAtSpacesOnly) {
    const std::string text = "The quick brown fox jumps over the lazy dog and keeps running far away";
    const TextLayout layout = wrapped(plain(text), 150);
    ASSERT_GT(layout.lines.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string line = lineText(layout.lines[i]);
        EXPECT_LE(layout.lines[i].width, 150) << line;
        // The last line is left out because it ends with the text's own final letter, not at a
        // break.
        if (i + 1 < layout.lines.size()) {
            EXPECT_EQ(line.back(), ' ') << "line " << i << " ends inside a word: " << line;
        }
        joined += line;
    }
    EXPECT_EQ(joined, text);
}

TEST(TextLayout, BreakOpportunities) {
    // Writes one mark per character, with '|' where a line may start. In "ab cd" the mark falls on
    // c, so the space stays on the line before. In "a\nb" it falls on b, so the newline belongs to
    // the line it ends.
    const auto at = [](std::string_view text) {
        const std::vector<bool> breaks = LineBreaker::opportunities(Utf8::decode(text));
        std::string marks;
        for (bool b : breaks) marks.push_back(b ? '|' : '.');
        return marks;
    };
    EXPECT_EQ(at("中文字"), ".||");
    EXPECT_EQ(at("ab cd"), "...|.");
    EXPECT_EQ(at("a\nb"), "..|");
}

TEST(TextLayout, PunctuationStaysWithItsCharacters) {
    // "，" and "。" never begin a line; "“" never ends one.
    const std::vector<bool> breaks = LineBreaker::opportunities(Utf8::decode("好，“中”。"));
    // Indices count characters, not bytes: 好 0, ， 1, “ 2, 中 3, ” 4, 。 5.
    ASSERT_EQ(breaks.size(), 6u);
    EXPECT_FALSE(breaks[1]);  // before ，
    EXPECT_TRUE(breaks[2]);   // after ，
    EXPECT_FALSE(breaks[3]);  // after “
    EXPECT_FALSE(breaks[4]);  // before ”
    EXPECT_FALSE(breaks[5]);  // before 。
}

TEST(TextLayout, MixedTextBreaksAtSpacesAndAroundChinese) {
    const std::vector<bool> breaks = LineBreaker::opportunities(Utf8::decode("abc中d e"));
    // The breaks fall before 中 (3), before d (4) and before e (6). The space at 5 may not start a
    // line.
    const std::vector<bool> expected = {false, false, false, true, true, false, true};
    EXPECT_EQ(breaks, expected);
}

TEST(TextLayout, AWordWiderThanTheBoxIsSplitBetweenLetters) {
    // At 2 px the letters' rounded advances add up to far more than the shaped text.
    struct Case {
        std::string word;
        double size;
        std::vector<double> boxes;
    };
    const std::string latin = "Supercalifragilisticexpialidocious";
    std::string tiny;
    for (int i = 0; i < 60; ++i) tiny += latin;
    // The 1 px box forces lines of a single letter. The tiny word is 60 copies of 34 letters, 2040
    // in all, so that small rounding differences can add up within a line.
    const std::vector<Case> cases = {{latin, 20, {1.0, 13.0, 60.0, 150.0}}, {tiny, 2, {40.0, 300.0}}};
    for (const Case& c : cases) {
        for (const double box : c.boxes) {
            SCOPED_TRACE(testing::Message() << c.size << " px in " << box);
            const TextLayout layout = wrapped(plain(c.word, style(c.size)), box);
            ASSERT_GT(layout.lines.size(), 1u);
            for (std::size_t i = 0; i < layout.lines.size(); ++i) {
                const TextLine& line = layout.lines[i];
                // A single letter may be wider than the box. It still gets its own line, as the
                // layout could not move forward otherwise.
                if (line.charCount > 1) {
                    EXPECT_LE(line.width, box);
                }
                // Each line is as full as the box allows: with the next letter it would not fit.
                if (i + 1 < layout.lines.size()) {
                    // Character positions serve as byte offsets here only because the word is pure
                    // ASCII.
                    const std::string longer = c.word.substr(line.firstChar, line.charCount + 1);
                    // The longer piece is laid out without a wrap width, so its real shaped width
                    // is compared with the box, not a sum of letter advances.
                    EXPECT_GT(TextLayouter::layout(plain(longer, style(c.size)), LayoutOptions{}).width, box)
                        << longer;
                }
            }
        }
    }
}

TEST(TextLayout, BrokenUtf8InASpanIsLaidOutAsReplacementCharacters) {
    StyledText text;
    // The span is pushed directly so that the raw bytes reach the layouter without passing through
    // append(). The literal is split because b would otherwise be read as part of the hex escape.
    // 0xFF and the cut-off 0xC3 each become one character, which gives four with a and b.
    text.spans.push_back(
        Span{"a\xFF\xC3"
             "b",
             style()});
    const TextLayout layout = TextLayouter::layout(text, LayoutOptions{});
    EXPECT_EQ(layout.charCount, 4u);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(lineText(layout.lines[0]),
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b");
}

TEST(TextLayout, WidthAtScaleTwoIsTwiceScaleOne) {
    const char* samples[] = {"The quick brown fox jumps over the lazy dog", "中文文本的宽度测试，学习课程",
                             "Mixed 中文 text"};
    for (double size : {12.0, 16.0, 26.0, 40.0}) {
        for (const char* sample : samples) {
            LayoutOptions one;
            LayoutOptions two;
            two.scale = 2;
            const TextLayout a = TextLayouter::layout(plain(sample, style(size)), one);
            const TextLayout b = TextLayouter::layout(plain(sample, style(size)), two);
            // The tolerance leaves room for rounding: a width of 101 at scale one accepts 201 to
            // 203 at scale two.
            EXPECT_NEAR(b.width, 2 * a.width, 1.0) << sample << " at " << size;
            EXPECT_NEAR(b.height, 2 * a.height, 2.0) << sample << " at " << size;
        }
    }
}

TEST(TextLayout, HardBreaksEmptyLinesAndEmptyText) {
    LayoutOptions options;
    const TextLayout lines = TextLayouter::layout(plain("one\n\nthree\n"), options);
    // Each newline ends a line, and the final one opens another empty line: "one", "", "three",
    // "".
    ASSERT_EQ(lines.lines.size(), 4u);
    EXPECT_EQ(lineText(lines.lines[0]), "one");
    EXPECT_TRUE(lines.lines[1].runs.empty());
    EXPECT_GT(lines.lines[1].height, 0);
    EXPECT_EQ(lineText(lines.lines[2]), "three");
    // Empty lines must be exactly as tall as lines with text in the same style, or the total would
    // differ.
    EXPECT_EQ(lines.height, lines.lines[0].height * 4);

    const TextLayout empty = TextLayouter::layout(StyledText{}, options);
    EXPECT_EQ(empty.width, 0);
    // The layout's own height is zero although its one line has a height, so the total is not the
    // sum of the lines here.
    EXPECT_EQ(empty.height, 0);
    ASSERT_EQ(empty.lines.size(), 1u);
    EXPECT_GT(empty.lines[0].height, 0);  // room for a caret
}

TEST(TextLayout, ZeroAndNegativeBoxesDoNotHang) {
    // No character fits in these boxes, so the layout must still take at least one per line to
    // finish: "a", "b ", "中", "文".
    for (double width : {0.0, -5.0, 0.5}) {
        const TextLayout layout = wrapped(plain("ab 中文"), width);
        // One character per line; the space stays with the letter before it.
        ASSERT_EQ(layout.lines.size(), 4u);
        EXPECT_EQ(lineText(layout.lines[1]), "b ");
    }
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
    LayoutOptions options;
    options.alignWidth = 400;
    options.align = TextAlign::Right;
    const TextLayout right = TextLayouter::layout(plain("abc"), options);
    EXPECT_EQ(right.lines[0].x + right.lines[0].width, 400);
    options.align = TextAlign::Center;
    const TextLayout centre = TextLayouter::layout(plain("abc"), options);
    EXPECT_NEAR(centre.lines[0].x, (400 - centre.lines[0].width) / 2, 1);
}

TEST(TextLayout, LargerRunsMakeTallerLines) {
    const TextLayout small = TextLayouter::layout(HtmlParser::parse("ab", style(12)), {});
    const TextLayout mixed =
        TextLayouter::layout(HtmlParser::parse("a<font size=\"40\">b</font>", style(12)), {});
    // Size 40 is over three times size 12, so one large letter must more than double the height of
    // the whole line.
    EXPECT_GT(mixed.height, small.height * 2);
    ASSERT_EQ(mixed.lines[0].runs.size(), 2u);
    EXPECT_EQ(mixed.lines[0].runs[1].font->pixelSize(), 40);
}

TEST(TextLayout, CaretPositionsAndHitTesting) {
    LayoutOptions options;
    const TextLayout layout = TextLayouter::layout(plain("ab\ncd"), options);
    // Caret positions count the newline as a character: a 0, b 1, newline 2, c 3, d 4, and 5 is
    // the end of the text.
    EXPECT_EQ(layout.caret(0).x, 0);
    EXPECT_GT(layout.caret(1).x, 0);
    EXPECT_EQ(layout.caret(3).y, layout.lines[1].y);  // after the break: next line
    EXPECT_EQ(layout.indexAt(-10, 0), 0u);
    EXPECT_EQ(layout.indexAt(1000, 0), 2u);  // end of the first line, before its break
    EXPECT_EQ(layout.indexAt(1000, layout.lines[1].y + 1), 5u);
    // One pixel right of caret 1 is still nearer to it than to caret 2, so the nearest caret wins.
    EXPECT_EQ(layout.indexAt(layout.caret(1).x + 1, 1), 1u);
}

TEST(TextLayout, HitTestsFindEveryCaretOfLinesOfSeveralRuns) {
    // Latin, Chinese and a larger size: several runs a line, and wrapped lines.
    StyledText text;
    text.append("Tap 课程 and ", style(20));
    text.append("Wave 中文", style(34));
    text.append(" end of the line", style(20));
    for (const std::optional<double> box : {std::optional<double>{}, std::optional<double>{120}}) {
        LayoutOptions options;
        options.wrapWidth = box;
        const TextLayout layout = TextLayouter::layout(text, options);
        // The loop includes charCount itself, since the caret after the last character must be
        // found too.
        for (std::size_t i = 0; i <= layout.charCount; ++i) {
            const CaretBox caret = layout.caret(i);
            const std::size_t line = layout.lineOf(i);
            // A caret where two positions meet (a wrap point, the line's end) hits either.
            const std::size_t hit = layout.indexAt(caret.x, caret.y + caret.height / 2);
            if (layout.caret(hit).x == caret.x && layout.lineOf(hit) == line)
                continue;
            EXPECT_EQ(hit, i) << "box " << box.value_or(0) << ", caret at " << caret.x;
        }
        // Points beyond either side are clamped to the ends of the line at that height, not
        // rejected.
        EXPECT_EQ(layout.indexAt(-50, 0), 0u);
        EXPECT_EQ(layout.indexAt(10000, 0), layout.lineEnd(0));
    }
}

}  // namespace
}  // namespace platform::text
