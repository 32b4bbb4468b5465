/*
 * Wraps text in two passes over each paragraph: characters are first grouped into units that must
 * stay together, then units are laid on a line until the next one would exceed the width. Both
 * passes rest on the same estimated character widths, so no font is needed.
 */
#include "seed/TextWrap.h"

#include "util/Utf8.h"

namespace server::seed {

namespace {

// Wide characters and general punctuation, such as curly quotes and dashes, take the full font
// size; at size 20 they count 20 and a Latin letter 11.2.
double characterWidth(char32_t c, int fontSize) {
    if (c >= 0x2E80 || (c >= 0x2000 && c <= 0x206F)) {
        return fontSize;
    }
    return fontSize * 0.56;
}

bool isBlank(std::string_view character) {
    return character == " ";
}

// A line never ends with an opening mark nor starts with a closing one.
bool opens(std::string_view unit) {
    for (std::string_view mark : {"（", "(", "“", "《", "[", "{", "‘"}) {
        if (unit == mark)
            return true;
    }
    return false;
}

bool closes(std::string_view character) {
    for (std::string_view mark :
         {"，", "。", "）", ")", "”", "》", "、", "；", "：", "？", "！", "’", "]", "}"}) {
        if (character == mark)
            return true;
    }
    return false;
}

bool isWordCharacter(std::string_view character) {
    char32_t c = util::Utf8::codePoint(character);
    return c < 0x2E80 && !isBlank(character);
}

std::string trimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

}  // namespace

double TextWrap::estimatedWidth(std::string_view text, int fontSize) {
    double width = 0;
    for (std::string_view character : util::Utf8::characters(text)) {
        width += characterWidth(util::Utf8::codePoint(character), fontSize);
    }
    return width;
}

std::vector<std::string> TextWrap::lines(std::string_view text, int fontSize, int width) {
    std::vector<std::string> result;
    std::size_t start = 0;
    // The "<=" lets empty text, or text ending in a newline, still yield a final empty line: "a\n"
    // gives "a" and "".
    while (start <= text.size()) {
        std::size_t newline = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
        // Units that are never split: a Latin word, a blank, a single Chinese character.
        std::vector<std::string> units;
        for (std::string_view character : util::Utf8::characters(paragraph)) {
            // A closing mark ends a word, so "ab)cd" becomes "ab)" and "cd" and may break between
            // them.
            bool joinsWord = !units.empty() && isWordCharacter(character) && !closes(character) &&
                             isWordCharacter(util::Utf8::characters(units.back()).back()) &&
                             !closes(util::Utf8::characters(units.back()).back());
            if (!units.empty() && (joinsWord || opens(units.back()) || closes(character))) {
                units.back() += character;
            } else {
                units.emplace_back(character);
            }
        }
        std::string line;
        double lineWidth = 0;
        for (const std::string& unit : units) {
            double unitWidth = estimatedWidth(unit, fontSize);
            // A unit wider than the whole width is not split; it gets a line to itself and sticks
            // out.
            if (!line.empty() && lineWidth + unitWidth > width) {
                result.push_back(trimRight(line));
                line.clear();
                lineWidth = 0;
                // A blank at the break is dropped, so the next line does not start indented.
                if (unit == " ") {
                    continue;
                }
            }
            line += unit;
            lineWidth += unitWidth;
        }
        result.push_back(trimRight(line));
        if (newline == std::string_view::npos) {
            break;
        }
        start = newline + 1;
    }
    return result;
}

}  // namespace server::seed
