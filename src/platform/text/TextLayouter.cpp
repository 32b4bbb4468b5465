#include "platform/text/TextLayouter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <string_view>

#include "platform/text/FontLibrary.h"
#include "platform/text/LineBreaker.h"
#include "platform/text/Utf8.h"

namespace platform::text {

namespace {

struct Char {
    char32_t c;
    std::uint32_t span;
    Font* font;
    Script script;
    std::uint32_t byte;   // where its UTF-8 starts in the span's text
    std::uint8_t length;  // and how many bytes it takes
};

struct Metrics {
    int ascent = 0;
    int descent = 0;
    int lineSkip = 0;
    void add(const Font* font) {
        if (!font)
            return;
        ascent = std::max(ascent, font->ascent());
        descent = std::max(descent, font->descent());
        lineSkip = std::max(lineSkip, font->lineSkip());
    }
};

class LineBuilder {
public:
    LineBuilder(const StyledText& text, const LayoutOptions& options) : text_(text), options_(options) {
        layout_.scale = options.scale > 0 && std::isfinite(options.scale) ? options.scale : 1.0;
        FontLibrary& library = FontLibrary::instance();
        spanTexts_.reserve(text.spans.size());
        std::size_t bytes = 0;
        for (const Span& span : text.spans) bytes += span.text.size();
        chars_.reserve(bytes);
        for (std::uint32_t s = 0; s < text.spans.size(); ++s) {
            const RunStyle& style = text.spans[s].style;
            Font* primary = library.font(style.face, style.bold, style.italic, pixelSize(style));
            std::string_view utf8 = text.spans[s].text;
            if (!addChars(s, utf8, primary)) {
                // Runs are cut out of the span's text: broken sequences become U+FFFD first.
                utf8 = repaired_.emplace_back(Utf8::sanitize(utf8));
                addChars(s, utf8, primary);
            }
            spanTexts_.push_back(utf8);
        }
        layout_.charCount = chars_.size();
    }

    TextLayout build() {
        if (options_.wrapWidth)
            wrapLines();
        else
            breakLines();
        if (lineStart_ < chars_.size() || layout_.lines.empty() || chars_.back().c == U'\n') {
            finishLine(lineStart_, chars_.size(), false);
        }
        align();
        layout_.height = chars_.empty() ? 0 : layout_.height;
        return std::move(layout_);
    }

private:
    // Without a box, lines end only after each "\n": words need not be found or measured.
    void breakLines() {
        layout_.lines.reserve(
            1 + std::count_if(chars_.begin(), chars_.end(), [](const Char& ch) { return ch.c == U'\n'; }));
        for (std::size_t k = 0; k < chars_.size(); ++k) {
            if (chars_[k].c == U'\n') {
                finishLine(lineStart_, k + 1, true);
                lineStart_ = k + 1;
            }
        }
    }

    void wrapLines() {
        std::vector<char32_t> codes;
        codes.reserve(chars_.size());
        for (const Char& ch : chars_) codes.push_back(ch.c);
        const std::vector<bool> breaks = LineBreaker::opportunities(codes);

        const int maxWidth =
            std::max(0, static_cast<int>(std::floor(*options_.wrapWidth * layout_.scale + 1e-6)));

        int roughWidth = 0;  // the words of the line measured one by one
        int roughWords = 0;
        std::size_t i = 0;
        while (i < chars_.size()) {
            std::size_t end = i + 1;
            while (end < chars_.size() && !breaks[end]) ++end;
            // [i, end) is one word, with its trailing spaces and maybe a "\n".
            std::size_t contentEnd = end;
            const bool hardBreak = chars_[end - 1].c == U'\n';
            if (hardBreak)
                --contentEnd;
            std::size_t visibleEnd = contentEnd;
            while (visibleEnd > i && LineBreaker::isSpace(chars_[visibleEnd - 1].c)) --visibleEnd;
            // Words measured one by one do not add up to the shaped line exactly
            // (kerning, rounding, overhangs): near the edge the line is measured as
            // it will be drawn.
            const int visibleWidth = measure(i, visibleEnd);
            bool measuredWhole = false;
            if (i > lineStart_) {
                const int slack = 2 * (roughWords + 1);
                if (roughWidth + visibleWidth + slack > maxWidth) {
                    const int whole = measure(lineStart_, visibleEnd);
                    if (whole > maxWidth) {
                        finishLine(lineStart_, i, false);
                        lineStart_ = i;
                        roughWidth = 0;
                        roughWords = 0;
                    } else {
                        // The line so far as drawn: the words after it are added to this,
                        // so the next ones need not measure the whole line again.
                        roughWidth = whole;
                        roughWords = 1;
                        measuredWhole = true;
                    }
                }
            }
            if (i == lineStart_ && visibleWidth > maxWidth) {
                // A word wider than the box is broken between characters: each line takes
                // the characters before the first one that no longer fits.
                while (lineStart_ + 1 < visibleEnd) {
                    const std::size_t cut = firstOverflow(lineStart_, visibleEnd, maxWidth);
                    if (cut == visibleEnd)
                        break;
                    finishLine(lineStart_, cut, false);
                    lineStart_ = cut;
                }
                roughWidth = measure(lineStart_, contentEnd);
                roughWords = 1;
            } else {
                roughWidth += (measuredWhole ? 0 : visibleWidth) + measure(visibleEnd, contentEnd);
                roughWords += measuredWhole ? 0 : 1;
            }
            if (hardBreak) {
                finishLine(lineStart_, end, true);
                lineStart_ = end;
                roughWidth = 0;
                roughWords = 0;
            }
            i = end;
        }
    }

    // The characters of span `s`; false, with none added, where its text is not valid UTF-8.
    bool addChars(std::uint32_t s, std::string_view utf8, Font* primary) {
        FontLibrary& library = FontLibrary::instance();
        const std::size_t before = chars_.size();
        std::size_t pos = 0;
        while (pos < utf8.size()) {
            const std::size_t start = pos;
            const char32_t c = Utf8::next(utf8, pos);
            if (c == Utf8::REPLACEMENT && utf8.substr(start, pos - start) != "\xEF\xBF\xBD") {
                chars_.resize(before);
                return false;
            }
            Font* font = primary ? library.fontFor(*primary, c) : nullptr;
            chars_.push_back(Char{c, s, font, LineBreaker::scriptOf(c), static_cast<std::uint32_t>(start),
                                  static_cast<std::uint8_t>(pos - start)});
        }
        return true;
    }

    int pixelSize(const RunStyle& style) const { return TextLayouter::pixelSize(style.size, layout_.scale); }

    bool sameRun(const Char& a, const Char& b) const {
        return a.span == b.span && a.font == b.font && a.script == b.script;
    }

    // The UTF-8 of chars [from, to) of one span.
    std::string_view textOf(std::size_t from, std::size_t to) const {
        const Char& first = chars_[from];
        const Char& last = chars_[to - 1];
        return spanTexts_[first.span].substr(first.byte, last.byte + last.length - first.byte);
    }

    int measureRun(std::size_t from, std::size_t to) {
        Font* font = chars_[from].font;
        if (!font)
            return 0;
        if (to == from + 1)
            return font->charWidth(chars_[from].c, chars_[from].script);
        if (chars_[from].script == Script::Han) {
            // Han text is set on a grid without kerning: the cached advances add up
            // to the shaped width, and shaping again would reload every glyph.
            int width = 0;
            for (std::size_t k = from; k < to; ++k) width += font->charWidth(chars_[k].c, Script::Han);
            return width;
        }
        return font->width(textOf(from, to), chars_[from].script);
    }

    // The first index `cut` in (from, end) whose character makes [from, cut + 1) wider
    // than `maxWidth`, or `end` when [from, end) fits. Widths grow with each character, so
    // the characters' own advances (cached) tell where the cut falls, and the shaped text
    // around that guess decides it: one or two shapings a line rather than one a character.
    // Where the advances are far off (tiny sizes, where each one is rounded up to a whole
    // pixel), the search widens in steps that double, then halves: a few shapings a line.
    std::size_t firstOverflow(std::size_t from, std::size_t end, int maxWidth) {
        std::size_t cut = from + 1;
        int estimate = advance(from);
        // A character wider than the box by more than rounding has the line to itself: no
        // character after it draws it narrower (no kerning takes back a whole advance).
        if (estimate > maxWidth + ROUNDING)
            return cut;
        while (cut < end && estimate + advance(cut) <= maxWidth) {
            estimate += advance(cut);
            ++cut;
        }
        // [from, k) fits for k = fits and does not for k = over (end + 1: nothing is over).
        const auto fitsUpTo = [&](std::size_t k) { return k == from + 1 || measure(from, k) <= maxWidth; };
        std::size_t fits = from + 1;
        std::size_t over = end + 1;
        std::size_t step = 1;
        if (fitsUpTo(cut)) {
            fits = cut;
            while (fits < end) {
                const std::size_t next = std::min(end, fits + step);
                if (!fitsUpTo(next)) {
                    over = next;
                    break;
                }
                fits = next;
                step *= 2;
            }
        } else {
            over = cut;
            while (over - fits > step) {
                const std::size_t next = over - step;
                if (fitsUpTo(next)) {
                    fits = next;
                    break;
                }
                over = next;
                step *= 2;
            }
        }
        while (over - fits > 1) {
            const std::size_t middle = fits + (over - fits) / 2;
            (fitsUpTo(middle) ? fits : over) = middle;
        }
        return fits;
    }

    // Pixels by which a shaped text and the sum of its characters' rounded advances may differ.
    static constexpr int ROUNDING = 2;

    int advance(std::size_t at) {
        const Char& ch = chars_[at];
        return ch.font ? ch.font->charWidth(ch.c, ch.script) : 0;
    }

    // Width of chars [from, to) as runs of one font, span and script each.
    int measure(std::size_t from, std::size_t to) {
        int width = 0;
        std::size_t runStart = from;
        for (std::size_t k = from; k < to; ++k) {
            if (k + 1 == to || !sameRun(chars_[k], chars_[k + 1])) {
                width += measureRun(runStart, k + 1);
                runStart = k + 1;
            }
        }
        return width;
    }

    // One line of chars [from, to); a trailing "\n" is part of it but not drawn.
    void finishLine(std::size_t from, std::size_t to, bool endsWithBreak) {
        TextLine line;
        line.firstChar = from;
        line.charCount = to - from;
        line.endsWithBreak = endsWithBreak;
        line.y = layout_.height;
        std::size_t contentEnd = to;
        if (endsWithBreak)
            --contentEnd;
        Metrics metrics;
        int x = 0;
        std::size_t runs = 0;
        for (std::size_t k = from; k < contentEnd; ++k)
            if (k + 1 == contentEnd || !sameRun(chars_[k], chars_[k + 1]))
                ++runs;
        line.runs.reserve(runs);
        std::size_t runStart = from;
        for (std::size_t k = from; k < contentEnd; ++k) {
            if (k + 1 == contentEnd || !sameRun(chars_[k], chars_[k + 1])) {
                GlyphRun run;
                const Char& first = chars_[runStart];
                const RunStyle& style = text_.spans[first.span].style;
                run.font = first.font;
                run.script = first.script;
                run.color = style.color;
                run.underline = style.underline;
                run.text = textOf(runStart, k + 1);
                run.firstChar = runStart;
                run.charCount = k + 1 - runStart;
                run.x = x;
                run.width = measureRun(runStart, k + 1);
                x += run.width;
                metrics.add(run.font);
                line.runs.push_back(std::move(run));
                runStart = k + 1;
            }
        }
        line.width = x;
        if (!endsWithBreak && to < chars_.size()) {
            // Spaces where a wrap happened hang past the box.
            std::size_t k = contentEnd;
            while (k > from && LineBreaker::isSpace(chars_[k - 1].c)) --k;
            if (k < contentEnd)
                line.width = measure(from, k);
        }
        if (line.runs.empty()) {
            metrics.add(emptyLineFont(from));
        }
        line.ascent = metrics.ascent;
        line.height = std::max(metrics.lineSkip, metrics.ascent + metrics.descent);
        layout_.height += line.height;
        layout_.width = std::max(layout_.width, line.width);
        layout_.lines.push_back(std::move(line));
    }

    // An empty line is as tall as the text around it.
    Font* emptyLineFont(std::size_t at) {
        if (!chars_.empty()) {
            const Char& near = chars_[std::min(at, chars_.size() - 1)];
            if (near.font) {
                const RunStyle& style = text_.spans[near.span].style;
                return FontLibrary::instance().font(style.face, style.bold, style.italic, pixelSize(style));
            }
        }
        const RunStyle& style = options_.emptyStyle;
        return FontLibrary::instance().font(style.face, style.bold, style.italic, pixelSize(style));
    }

    void align() {
        int box = layout_.width;
        if (options_.alignWidth) {
            box = static_cast<int>(std::floor(*options_.alignWidth * layout_.scale + 1e-6));
        } else if (options_.wrapWidth) {
            box = static_cast<int>(std::floor(*options_.wrapWidth * layout_.scale + 1e-6));
        }
        for (TextLine& line : layout_.lines) {
            TextAlign align = options_.align;
            if (line.charCount > 0) {
                const auto& own = text_.spans[chars_[line.firstChar].span].style.align;
                if (own)
                    align = *own;
            }
            // A line wider than the box starts at its left edge whatever the alignment.
            int offset = 0;
            if (align == TextAlign::Center)
                offset = std::max(0, (box - line.width) / 2);
            if (align == TextAlign::Right)
                offset = std::max(0, box - line.width);
            line.x = offset;
            for (GlyphRun& run : line.runs) run.x += offset;
        }
    }

    const StyledText& text_;
    const LayoutOptions& options_;
    std::deque<std::string> repaired_;         // span texts that were not valid UTF-8
    std::vector<std::string_view> spanTexts_;  // each span's text, valid UTF-8
    std::vector<Char> chars_;
    std::size_t lineStart_ = 0;  // the first character of the line being filled
    TextLayout layout_;
};

}  // namespace

int TextLayouter::pixelSize(double size, double scale) {
    if (!std::isfinite(size) || !std::isfinite(scale))
        return 1;
    const double px = std::round(std::clamp(size, RunStyle::MIN_SIZE, RunStyle::MAX_SIZE) * scale);
    return static_cast<int>(std::clamp(px, 1.0, static_cast<double>(FontLibrary::MAX_PIXEL_SIZE)));
}

TextLayout TextLayouter::layout(const StyledText& text, const LayoutOptions& options) {
    return LineBuilder(text, options).build();
}

}  // namespace platform::text
