/*
 * Feeds markup to the parser and checks the spans of text and style that come out, from
 * well-formed tags to broken input. Parsing starts from a given base style, which tags override
 * and closing tags give back. Problems in the markup are not reported as errors: the parser still
 * returns text and leaves a trace, which the tests catch with a TraceCapture that has to exist
 * before the call to parse. The last tests hold the parser to its limits on sizes and check that
 * escaped text reads back unchanged.
 */
#include "platform/text/HtmlParser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/text/TraceCapture.h"

namespace platform::text {
namespace {

using testsupport::TraceCapture;

// The style that parsing starts from. A span that still shows this face, size 20 or colour
// 0x111111 has inherited it, so the tests can tell inherited values from parsed ones.
RunStyle base() {
    RunStyle style;
    style.face = "Base Face";
    style.size = 20;
    style.color = 0x111111;
    return style;
}

TEST(HtmlParser, NestedFontTagsApplyToTheirRunsAndInnerOverridesOuter) {
    const StyledText text = HtmlParser::parse(
        "A<font face=\"Outer\" size=\"30\" color=\"#ff0000\">B<font size=\"12\" "
        "color=\"#00ff00\">C</font>D</font>E",
        base());
    ASSERT_EQ(text.spans.size(), 5u);
    EXPECT_EQ(text.spans[0].text, "A");
    EXPECT_EQ(text.spans[0].style, base());

    EXPECT_EQ(text.spans[1].text, "B");
    EXPECT_EQ(text.spans[1].style.face, "Outer");
    EXPECT_EQ(text.spans[1].style.size, 30);
    EXPECT_EQ(text.spans[1].style.color, 0xff0000u);

    // The inner tag overrides size and colour and inherits the face.
    EXPECT_EQ(text.spans[2].text, "C");
    EXPECT_EQ(text.spans[2].style.face, "Outer");
    EXPECT_EQ(text.spans[2].style.size, 12);
    EXPECT_EQ(text.spans[2].style.color, 0x00ff00u);

    // Closing the inner tag restores the outer values.
    EXPECT_EQ(text.spans[3].text, "D");
    EXPECT_EQ(text.spans[3].style, text.spans[1].style);
    EXPECT_EQ(text.spans[4].text, "E");
    EXPECT_EQ(text.spans[4].style, base());
}

TEST(HtmlParser, BoldItalicUnderlineAndRelativeSizes) {
    const StyledText text =
        HtmlParser::parse("<b>b<i>bi<u>biu</u></i></b><font size=\"+4\">big</font>", base());
    ASSERT_EQ(text.spans.size(), 4u);
    EXPECT_TRUE(text.spans[0].style.bold && !text.spans[0].style.italic);
    EXPECT_TRUE(text.spans[1].style.bold && text.spans[1].style.italic && !text.spans[1].style.underline);
    EXPECT_TRUE(text.spans[2].style.bold && text.spans[2].style.italic && text.spans[2].style.underline);
    // A signed size is relative to the size around it: 20 + 4 = 24.
    EXPECT_EQ(text.spans[3].style.size, 24);
    EXPECT_FALSE(text.spans[3].style.bold);
}

TEST(HtmlParser, LineBreaksAndParagraphs) {
    EXPECT_EQ(HtmlParser::parse("a<br>b<br/>c<BR />d", base()).plainText(), "a\nb\nc\nd");
    // Where the end of one paragraph meets the start of the next there is one line break, not two,
    // and no break comes before the first paragraph or after the last text.
    EXPECT_EQ(HtmlParser::parse("<p>one</p><p>two</p>three", base()).plainText(), "one\ntwo\nthree");
    EXPECT_EQ(HtmlParser::parse("x<p>y</p>", base()).plainText(), "x\ny");
    EXPECT_EQ(HtmlParser::parse("line\r\nnext\rlast", base()).plainText(), "line\nnext\nlast");
    const StyledText centred = HtmlParser::parse("<p align=\"center\">mid</p>", base());
    ASSERT_EQ(centred.spans.size(), 1u);
    EXPECT_EQ(centred.spans[0].style.align, TextAlign::Center);
}

TEST(HtmlParser, EntitiesDecode) {
    struct Case {
        const char* html;
        const char* plain;
    };
    // Decoding is done once: an escaped ampersand followed by "lt;" stays the text of a reference.
    // Decimal 20013 is U+4E2D, the first Chinese character expected. Zero, the surrogate D800 and
    // 110000, one past the last code point, each become U+FFFD.
    const Case cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&#20013;&#x6587;&#X41;", "中文A"},
        {"a&nbsp;b", "a\u00a0b"},
        {"&amp;lt;", "&lt;"},
        {"&unknown; & &#; &#xZZ; &", "&unknown; & &#; &#xZZ; &"},  // shown as written
        {"&#0;&#xD800;&#x110000;", "\uFFFD\uFFFD\uFFFD"},
        {"<font face=\"A&amp;B\">x</font>", "x"},
        // A reference is the character itself; only the source's own tabs are spaces.
        {"a\tb&#9;c", "a b\tc"},
        // A referenced CR is a line break, like the source's (CR LF counts once).
        {"a&#13;b&#13;&#10;c&#13;\nd\r&#10;e", "a\nb\nc\nd\ne"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HtmlParser::parse(c.html, base()).plainText(), c.plain) << c.html;
    }
    EXPECT_EQ(HtmlParser::parse("<font face=\"A&amp;B\">x</font>", base()).spans[0].style.face, "A&B");
}

TEST(HtmlParser, AttributeValuesLoseTheSourcesWhitespaceAroundThemOnly) {
    const auto faceOf = [](const std::string& html) {
        return HtmlParser::parse(html, base()).spans[0].style.face;
    };
    EXPECT_EQ(faceOf("<font face=\"  Outer \n\">x</font>"), "Outer");
    // The source's own whitespace is trimmed before references are decoded. So the plain spaces at
    // both ends go, while the referenced space and tab next to them stay, as does the plain tab
    // between B and C.
    EXPECT_EQ(faceOf("<font face=\" &#32;A&#10;B\tC&#9; \">x</font>"), " A\nB\tC\t");
    EXPECT_EQ(faceOf("<font face=\" \t \">x</font>"), "Base Face");  // nothing given: inherited

    TraceCapture traces;
    // One byte over the limit: the face is dropped as a whole, not cut, and the one around it is
    // inherited.
    const std::string tooLong(RunStyle::MAX_FACE_LENGTH + 1, 'f');
    EXPECT_EQ(faceOf("<font face=\"" + tooLong + "\">x</font>"), "Base Face");
    EXPECT_TRUE(traces.contains("too long"));
}

TEST(HtmlParser, MalformedInputIsShownAsWellAsPossibleAndTraced) {
    struct Case {
        const char* html;
        const char* plain;
        const char* trace;  // nullptr: no trace expected
    };
    // What cannot be read as a tag is shown as written and without a trace, while comments and
    // declarations vanish silently. In the last case each of the three bad bytes gives its own
    // U+FFFD.
    const Case cases[] = {
        {"<b>unclosed", "unclosed", nullptr},
        {"<span class=x>kept</span>", "kept", "<span>"},
        {"a < b > c", "a < b > c", nullptr},
        {"x<y", "x<y", nullptr},
        {"<font color=\"#ff0000\"", "<font color=\"#ff0000\"", nullptr},
        {"<font color=\"reddish\">t</font>", "t", "colour"},
        {"<font size=\"huge\">t</font>", "t", "size"},
        {"<font size=\"99999\">t</font>", "t", "largest"},
        {"</b>stray", "stray", "closes nothing"},
        {"<!-- note -->seen<!DOCTYPE html><?xml?>", "seen", nullptr},
        {"<!-- never closed", "", nullptr},
        {"", "", nullptr},
        {"\xff\xfe<b>\xc3</b>", "\uFFFD\uFFFD\uFFFD", nullptr},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a trace left by an earlier one cannot satisfy or
        // spoil this one.
        TraceCapture traces;
        EXPECT_EQ(HtmlParser::parse(c.html, base()).plainText(), c.plain) << c.html;
        if (c.trace) {
            EXPECT_TRUE(traces.contains(c.trace)) << c.html;
        } else {
            // The message is evaluated only when the check fails, and then there is a first line
            // to show.
            EXPECT_TRUE(traces.lines.empty()) << c.html << ": " << traces.lines.front();
        }
    }
    // A bad colour keeps the colour around it; a huge size is capped.
    EXPECT_EQ(HtmlParser::parse("<font color=\"#12\">t</font>", base()).spans[0].style.color, 0x111111u);
    EXPECT_EQ(HtmlParser::parse("<font size=\"99999\">t</font>", base()).spans[0].style.size,
              RunStyle::MAX_SIZE);
}

TEST(HtmlParser, DeepNestingAndLongGarbageStayCheap) {
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<b>";
    deep += "x";
    TraceCapture traces;
    EXPECT_EQ(HtmlParser::parse(deep, base()).plainText(), "x");

    // No tag here is ever closed, so a search for the end from each of the 200000 openings would
    // take quadratic time. The time is not measured; the size shows that every character comes
    // back as text.
    std::string garbage(200000, '<');
    garbage += "<a x=\"";
    EXPECT_EQ(HtmlParser::parse(garbage, base()).plainText().size(), garbage.size());
}

TEST(HtmlParser, OneTextUsesAtMostSixteenSizes) {
    // Every size opens fonts of its own: hundreds of them held up one label for most of a second.
    auto sizesOf = [](const StyledText& text) {
        std::set<double> sizes;
        for (const auto& span : text.spans) sizes.insert(span.style.size);
        return sizes;
    };
    std::string nested;
    for (int i = 0; i < 300; ++i) nested += "<font size=\"+1\">a";
    TraceCapture traces;
    const StyledText deep = HtmlParser::parse(nested, base());
    EXPECT_EQ(deep.plainText(), std::string(300, 'a'));
    const auto sizes = sizesOf(deep);
    EXPECT_EQ(sizes.size(), HtmlParser::MAX_SIZES - 1);  // the base size holds no text here
    // The base size 20 and the steps 21 to 35 make sixteen, so the remaining levels bring nothing
    // above 35.
    EXPECT_EQ(*sizes.rbegin(), base().size + HtmlParser::MAX_SIZES - 1);
    EXPECT_TRUE(traces.contains("more than 16 sizes"));

    // Sizes already used stay usable; the base size counts as one.
    std::string many;
    // The sizes run from 10 to 29 twice, with a "y" in the base size after each. As 20 is counted
    // from the start, 10 to 25 fill the sixteen places and 26 comes too late.
    for (int i = 0; i < 40; ++i) many += "<font size=\"" + std::to_string(10 + i % 20) + "\">x</font>y";
    const auto used = sizesOf(HtmlParser::parse(many, base()));
    EXPECT_EQ(used.size(), HtmlParser::MAX_SIZES);
    EXPECT_TRUE(used.count(base().size));
    EXPECT_TRUE(used.count(10) && used.count(25));
    EXPECT_FALSE(used.count(26));
}

TEST(HtmlParser, EscapeRoundTrips) {
    // The text contains things that look like references, so the ampersand itself has to be
    // escaped, and so does the tab, which would otherwise be read as a space.
    const std::string plain = "a < b & \"c\"\nnext\ttab &amp; &#10;";
    EXPECT_EQ(HtmlParser::parse(HtmlParser::escape(plain), base()).plainText(), plain);
    // Unlike in text, where CR LF becomes one line break, an attribute must give back both
    // characters, and the whitespace at its ends as well.
    const std::string face = " \ta < b & \"c\"\r\nnext\v ";
    const StyledText text =
        HtmlParser::parse("<font face=\"" + HtmlParser::escapeAttribute(face) + "\">x</font>", base());
    ASSERT_EQ(text.spans.size(), 1u);
    EXPECT_EQ(text.spans[0].style.face, face);
}

}  // namespace
}  // namespace platform::text
