#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/text/Utf8.h"

namespace platform::text {

namespace {

std::string_view prefix(std::string_view utf8, std::size_t chars) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < chars && pos < utf8.size(); ++i) {
        Utf8::next(utf8, pos);
    }
    return utf8.substr(0, pos);
}

}  // namespace

std::size_t TextLayout::lineOf(std::size_t index) const {
    // A caret after a line break belongs to the next line; after a wrap it belongs to the
    // next line too, except at the very end. Lines follow each other, so their ends grow.
    const auto found = std::partition_point(lines.begin(), lines.end(), [&](const TextLine& line) {
        return line.firstChar + line.charCount <= index;
    });
    if (found == lines.end())
        return lines.empty() ? 0 : lines.size() - 1;
    return static_cast<std::size_t>(found - lines.begin());
}

int TextLayout::xInLine(const TextLine& line, std::size_t index) const {
    if (line.runs.empty()) {
        return line.x;
    }
    for (const GlyphRun& run : line.runs) {
        if (index < run.firstChar + run.charCount) {
            if (index <= run.firstChar || !run.font) {
                return run.x;
            }
            const std::string_view part = prefix(run.text, index - run.firstChar);
            if (index == run.firstChar + 1) {
                std::size_t pos = 0;
                return run.x + run.font->charWidth(Utf8::next(part, pos), run.script);
            }
            if (run.script == Script::Han) {
                // As the layouter measured it: cached advances, no shaping.
                int width = 0;
                std::size_t pos = 0;
                while (pos < part.size()) width += run.font->charWidth(Utf8::next(part, pos), Script::Han);
                return run.x + width;
            }
            return run.x + run.font->width(part, run.script);
        }
    }
    const GlyphRun& last = line.runs.back();
    return last.x + last.width;
}

CaretBox TextLayout::caret(std::size_t index) const {
    index = std::min(index, charCount);
    const TextLine& line = lines[lineOf(index)];
    return CaretBox{xInLine(line, index), line.y, line.height};
}

std::size_t TextLayout::indexAt(int x, int y) const {
    const auto below = std::partition_point(lines.begin(), lines.end(),
                                            [&](const TextLine& line) { return line.y + line.height <= y; });
    const std::size_t lineIndex =
        below == lines.end() ? lines.size() - 1 : static_cast<std::size_t>(below - lines.begin());
    const TextLine& line = lines[lineIndex];
    std::size_t last = line.firstChar + line.charCount;
    if (line.endsWithBreak && last > line.firstChar) {
        --last;  // not past the line break
    } else if (lineIndex + 1 < lines.size() && last > line.firstChar) {
        --last;  // a caret at the wrap point shows on the next line
    }
    // Caret positions grow from left to right, and each one measures the text before it: the
    // position crossing x is searched by halves, and only its neighbours are compared (a scan of
    // every index shaped the line once per character, quadratic in its length). The left edges
    // of the runs cost no shaping and narrow the search to one run first; every position is
    // measured once.
    std::vector<std::pair<std::size_t, int>> measured;
    const auto xAt = [&](std::size_t index) {
        for (const auto& [at, value] : measured)
            if (at == index)
                return value;
        const int value = xInLine(line, index);
        measured.emplace_back(index, value);
        return value;
    };
    std::size_t low = line.firstChar;
    std::size_t high = last;
    if (xAt(low) >= x)
        high = low;  // before the line
    for (const GlyphRun& run : line.runs) {
        if (run.firstChar <= low)
            continue;
        if (run.firstChar >= high)
            break;
        if (run.x < x) {
            low = run.firstChar + 1;
        } else {
            high = run.firstChar;
            break;
        }
    }
    // Past the end of the line: no search.
    if (high == last && low < high && !line.runs.empty() && x > line.runs.back().x + line.runs.back().width && xAt(last) < x)
        low = last;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (xAt(middle) < x) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    const std::size_t from = low > line.firstChar + 1 ? low - 2 : line.firstChar;
    const std::size_t to = std::min(last, low + 1);
    std::size_t best = from;
    int bestDistance = std::abs(xAt(best) - x);
    for (std::size_t i = from + 1; i <= to; ++i) {
        const int distance = std::abs(xAt(i) - x);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<PixelRect> TextLayout::rangeRects(std::size_t from, std::size_t to) const {
    std::vector<PixelRect> out;
    for (const TextLine& line : lines) {
        const std::size_t end = line.firstChar + line.charCount - (line.endsWithBreak ? 1 : 0);
        const std::size_t a = std::max(from, line.firstChar);
        const std::size_t b = std::min(to, end);
        if (a >= b)
            continue;
        const int x0 = xInLine(line, a);
        const int x1 = xInLine(line, b);
        out.push_back(PixelRect{x0, line.y, std::max(1, x1 - x0), line.height});
    }
    return out;
}

std::size_t TextLayout::lineStart(std::size_t index) const {
    return lines[lineOf(index)].firstChar;
}

std::size_t TextLayout::lineEnd(std::size_t index) const {
    const std::size_t i = lineOf(index);
    const TextLine& line = lines[i];
    std::size_t end = line.firstChar + line.charCount;
    // Stop before a line break, and before the wrap point so the caret stays on this line.
    if (end > line.firstChar && (line.endsWithBreak || i + 1 < lines.size()))
        --end;
    return end;
}

}  // namespace platform::text
