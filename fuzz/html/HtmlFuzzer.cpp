// The HTML subset of text fields: the input is given to a text field's setHtmlText, which
// parses it with HtmlParser::parse as a label's setHtml does, then laid out (unwrapped at
// scale 1, and wrapped at a width and scale taken from the input). Expectations:
//
//   parse ...... spans of valid UTF-8 without NUL, none empty, no two neighbours of the
//                same look, sizes within [MIN_SIZE, MAX_SIZE], colours of 24 bits
//   htmlText ... what a text field generates from the spans reads back to the same spans
//                (paragraph alignment aside: the generated form does not carry it)
//   layout ..... at least one line; the lines cover every character once, in order; a
//                wrapped line is no wider than its box unless it holds a single character;
//                in the wrapped layout, carets, hit tests and range rectangles stay inside
//                the text
//
// Face names are folded onto three installed families, sizes onto five and the scale
// onto two before layout: each distinct face and pixel size (and each fallback face a
// character needs at that size) opens a font that is kept for the rest of the run, a few
// megabytes each for the CJK faces, which would fill memory with fonts rather than test
// the layout.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/text/HtmlParser.h"
#include "platform/text/LineBreaker.h"
#include "platform/text/RunStyle.h"
#include "platform/text/StyledText.h"
#include "platform/text/TextField.h"
#include "platform/text/TextLayouter.h"
#include "platform/text/Utf8.h"
#include "support/FuzzEnvironment.h"

namespace {

using fuzz::support::fail;
using platform::text::HtmlParser;
using platform::text::LayoutOptions;
using platform::text::LineBreaker;
using platform::text::RunStyle;
using platform::text::StyledText;
using platform::text::TextLayout;
using platform::text::TextLayouter;
using platform::text::Utf8;

constexpr std::size_t MOST_INPUT = 16 * 1024;
constexpr std::array<const char*, 3> FACES = {"", "DejaVu Sans", "Noto Sans CJK SC"};
constexpr std::array<double, 5> SIZES = {1, 12, 22, 100, 512};

std::string describe(const StyledText& text) {
    std::string out;
    for (const auto& span : text.spans) {
        const RunStyle& s = span.style;
        out += "[" + span.text + "] face=" + s.face + " size=" + std::to_string(s.size) +
               " color=" + std::to_string(s.color) + (s.bold ? " b" : "") + (s.italic ? " i" : "") +
               (s.underline ? " u" : "") + (s.align ? " align=" + std::to_string(int(*s.align)) : "") + "\n";
    }
    return out;
}

void checkSpans(const StyledText& text, std::string_view input) {
    for (std::size_t i = 0; i < text.spans.size(); ++i) {
        const auto& span = text.spans[i];
        if (span.text.empty())
            fail("an empty span", describe(text));
        if (!Utf8::isValid(span.text) || span.text.find('\0') != std::string::npos)
            fail("a span is not valid UTF-8 without NUL", describe(text));
        if (!Utf8::isValid(span.style.face))
            fail("a face name is not valid UTF-8", describe(text));
        if (!(span.style.size >= RunStyle::MIN_SIZE && span.style.size <= RunStyle::MAX_SIZE))
            fail("a size outside the allowed range", std::string(input) + "\n" + describe(text));
        if (span.style.color > 0xFFFFFFu)
            fail("a colour wider than 24 bits", describe(text));
        if (i > 0 && text.spans[i - 1].style == span.style)
            fail("two neighbouring spans of the same look", describe(text));
    }
}

// The spans with alignment left out, neighbours that then look the same merged: texts and
// looks as (end byte, style) pairs, without copying any text.
std::vector<std::pair<std::size_t, RunStyle>> looksWithoutAlignment(const StyledText& text) {
    std::vector<std::pair<std::size_t, RunStyle>> looks;
    std::size_t end = 0;
    for (const auto& span : text.spans) {
        end += span.text.size();
        RunStyle style = span.style;
        style.align.reset();
        if (!looks.empty() && looks.back().second == style)
            looks.back().first = end;
        else
            looks.emplace_back(end, std::move(style));
    }
    return looks;
}

bool sameTextAndLooks(const StyledText& a, const StyledText& b) {
    return looksWithoutAlignment(a) == looksWithoutAlignment(b) && a.plainText() == b.plainText();
}

void checkHtmlTextReadsBack(const platform::text::TextField& field, const StyledText& parsed) {
    const std::string generated = field.htmlText();
    const StyledText read = HtmlParser::parse(generated, RunStyle{});
    if (!sameTextAndLooks(read, parsed))
        fail("a text field's htmlText does not read back to its spans",
             describe(parsed) + "---- generated\n" + generated + "\n---- read back\n" + describe(read));
}

int boxWidth(const LayoutOptions& options, const TextLayout& layout) {
    return std::max(0, static_cast<int>(std::floor(*options.wrapWidth * layout.scale + 1e-6)));
}

// Characters of a line other than spaces (a single one may be wider than any box).
std::size_t visibleCharacters(const platform::text::TextLine& line) {
    std::size_t count = 0;
    for (const auto& run : line.runs) {
        std::size_t pos = 0;
        while (pos < run.text.size()) {
            const char32_t c = Utf8::next(run.text, pos);
            if (!LineBreaker::isSpace(c) && c != 0xA0 && c != U'\n')
                ++count;
        }
    }
    return count;
}

char32_t lastCharacter(std::string_view utf8) {
    std::size_t start = utf8.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(utf8[start]) & 0xC0) == 0x80) --start;
    return Utf8::next(utf8, start);
}

std::string lineText(const platform::text::TextLine& line) {
    std::string out;
    for (const auto& run : line.runs) out += run.text;
    return out;
}

// Lines of every layout; carets, hit tests and range rectangles where `probe` is set.
void checkLayout(const TextLayout& layout, const StyledText& text, const LayoutOptions& options, bool probe) {
    std::size_t characters = 0;
    for (const auto& span : text.spans) characters += Utf8::length(span.text);
    if (layout.lines.empty())
        fail("a layout without lines", describe(text));
    if (layout.charCount != characters)
        fail("the layout does not count every character", describe(text));
    std::size_t next = 0;
    for (const auto& line : layout.lines) {
        if (line.firstChar != next)
            fail("lines do not follow each other", describe(text));
        next += line.charCount;
        // The last line's width counts its trailing spaces (only those a wrap leaves hang).
        const bool trailingSpace = !line.runs.empty() && !line.runs.back().text.empty() &&
                                   LineBreaker::isSpace(lastCharacter(line.runs.back().text));
        if (options.wrapWidth && !trailingSpace && line.width > boxWidth(options, layout) &&
            visibleCharacters(line) > 1)
            fail("a wrapped line is wider than its box",
                 "box " + std::to_string(boxWidth(options, layout)) + " px, line " +
                     std::to_string(line.width) + " px: [" + lineText(line) + "] at scale " +
                     std::to_string(layout.scale) + "\n" + describe(text));
    }
    if (next != characters)
        fail("the lines do not cover the text", describe(text));
    if (!probe)
        return;
    // Every caret index of a short text, a sample of a long one (each probe measures the
    // text before it).
    const std::size_t step = std::max<std::size_t>(1, characters / 16);
    for (std::size_t i = 0; i <= characters; i = (i == characters) ? i + 1 : std::min(characters, i + step)) {
        const auto caret = layout.caret(i);
        if (caret.y < 0 || caret.height < 0)
            fail("a caret above the text", describe(text));
        if (layout.lineOf(i) >= layout.lines.size())
            fail("a caret index on no line", describe(text));
        if (layout.lineStart(i) > i || layout.lineEnd(i) < i || layout.lineEnd(i) > characters)
            fail("a caret outside its line", describe(text));
    }
    for (int y : {-5, layout.height / 2, layout.height + 5}) {
        for (int x : {-5, layout.width / 2, layout.width + 5}) {
            if (layout.indexAt(x, y) > characters)
                fail("a hit test beyond the text", describe(text));
        }
    }
    const auto rects = layout.rangeRects(0, characters);
    if (rects.size() > layout.lines.size())
        fail("more selection rectangles than lines", describe(text));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::support::prepareProcess();
    fuzz::support::prepareFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > MOST_INPUT)
        return -1;
    const std::string_view input = fuzz::support::asText(data, size);
    // One field for the run (setHtmlText replaces its content, caret and scroll; making and
    // dropping a display object for each input cost a twentieth of the time). Its base style
    // is RunStyle{}.
    static platform::text::TextField& field = *new platform::text::TextField;
    field.setHtmlText(input);
    const StyledText& parsed = field.styledText();
    checkSpans(parsed, input);
    checkHtmlTextReadsBack(field, parsed);

    StyledText folded;
    for (const auto& span : parsed.spans) {
        RunStyle style = span.style;
        style.face = FACES[std::hash<std::string>{}(style.face) % FACES.size()];
        style.size = *std::min_element(SIZES.begin(), SIZES.end(), [&](double a, double b) {
            return std::abs(a - style.size) < std::abs(b - style.size);
        });
        folded.append(span.text, style);
    }
    LayoutOptions unwrapped;
    // Carets and hit tests are probed in the wrapped layout only: its lines are of every kind
    // the unwrapped one has (hard breaks, long lines at the widest boxes) and wraps besides,
    // and each probe shapes the text before it, which on the long unwrapped lines took a
    // sixth of the time of an input.
    checkLayout(TextLayouter::layout(folded, unwrapped), folded, unwrapped, false);

    const std::size_t seed = std::hash<std::string_view>{}(input);
    LayoutOptions wrapped;
    wrapped.scale = std::array{1.0, 2.0}[seed % 2];
    wrapped.wrapWidth = std::array{0.0, 1.0, 13.0, 80.0, 300.0, 1600.0}[(seed / 2) % 6];
    wrapped.align = std::array{platform::text::TextAlign::Left, platform::text::TextAlign::Center,
                               platform::text::TextAlign::Right}[(seed / 12) % 3];
    checkLayout(TextLayouter::layout(folded, wrapped), folded, wrapped, true);
    // Emptied before the next input: libFuzzer runs an input a second time, to look for a
    // leak, whenever it leaves more blocks allocated than it freed, and a field still
    // holding the spans of a longer input than the last did that for two inputs in five.
    field.setText("");
    return 0;
}
