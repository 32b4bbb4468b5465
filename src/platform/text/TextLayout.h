#pragma once
// Styled text laid out into lines at one pixel scale. All positions are in
// pixels of that scale, relative to the top-left of the text's box.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/Font.h"
#include "platform/text/RunStyle.h"

namespace platform::text {

// Characters of one line drawn with one font, style and script.
struct GlyphRun {
    Font* font = nullptr;  // null: no font could be opened; nothing is drawn
    Script script = Script::Latin;
    std::uint32_t color = 0;
    bool underline = false;
    std::string text;           // UTF-8, without line breaks
    std::size_t firstChar = 0;  // index into the laid-out text, in characters
    std::size_t charCount = 0;
    int x = 0;  // left edge, alignment included
    int width = 0;
};

struct TextLine {
    std::vector<GlyphRun> runs;
    std::size_t firstChar = 0;
    std::size_t charCount = 0;  // including trailing spaces and the line break
    int x = 0;                  // left edge of the first run
    int y = 0;                  // top
    int width = 0;              // without the spaces a wrap left at its end
    int height = 0;
    int ascent = 0;              // baseline below the top
    bool endsWithBreak = false;  // ended by "\n" rather than by wrapping or the end
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct CaretBox {
    int x = 0;
    int y = 0;
    int height = 0;
};

class TextLayout {
public:
    double scale = 1.0;
    std::vector<TextLine> lines;  // at least one, empty for empty text
    std::size_t charCount = 0;
    int width = 0;   // widest line
    int height = 0;  // 0 for empty text

    // Where a caret before character `index` (0..charCount) stands.
    CaretBox caret(std::size_t index) const;
    // The caret index nearest to a point.
    std::size_t indexAt(int x, int y) const;
    // Line holding the caret index.
    std::size_t lineOf(std::size_t index) const;
    // One rectangle per line covering characters [from, to) (selections).
    std::vector<PixelRect> rangeRects(std::size_t from, std::size_t to) const;
    // Caret indices of the start and end of the line holding `index`.
    std::size_t lineStart(std::size_t index) const;
    std::size_t lineEnd(std::size_t index) const;

private:
    int xInLine(const TextLine& line, std::size_t index) const;
};

}  // namespace platform::text
