/*
 * Cuts the text into blocks at blank lines and copies or drops each block whole. The skip
 * functions form a small matcher over one shared cursor: each moves it past what it matched, and
 * isTimingLine() chains them to judge a line.
 */
#include "platform/media/CueBlocks.h"

namespace platform::media {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips one or more digits; false when there is none.
bool skipDigits(std::string_view text, std::size_t& at) {
    const std::size_t from = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at > from;
}

bool skipChar(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

// "mm:ss.ttt" or "hh:mm:ss.ttt".
bool skipTimestamp(std::string_view text, std::size_t& at) {
    if (!skipDigits(text, at) || !skipChar(text, at, ':') || !skipDigits(text, at))
        return false;
    // A second colon means the first group was hours, so a third group of digits must follow;
    // "00:01.500" has none and goes straight on to the point.
    if (skipChar(text, at, ':') && !skipDigits(text, at))
        return false;
    return skipChar(text, at, '.') && skipDigits(text, at);
}

void skipBlanks(std::string_view text, std::size_t& at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
}

bool isTimingLine(std::string_view line) {
    std::size_t at = 0;
    if (!skipTimestamp(line, at))
        return false;
    skipBlanks(line, at);
    if (line.substr(at, 3) != "-->")
        return false;
    at += 3;
    skipBlanks(line, at);
    // What follows the second timestamp is not looked at, so cue settings there do not matter.
    return skipTimestamp(line, at);
}

// The line keeps its newline, so adding up line sizes steps through the text without losing a
// character.
std::string_view lineAt(std::string_view text, std::size_t at) {
    const std::size_t end = text.find('\n', at);
    return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end + 1 - at);
}

bool isReadableBlock(std::string_view block) {
    const std::string_view first = lineAt(block, 0);
    if (first.starts_with("NOTE") || isTimingLine(first))
        return true;
    // A cue may have an identifier line above its timing line. A block of one line has no second
    // line to try.
    return first.size() < block.size() && isTimingLine(lineAt(block, first.size()));
}

}  // namespace

std::string readableCueBlocks(std::string_view text) {
    // The mark is skipped only for this check; the loop below runs over the whole text, so the
    // mark stays in front of the header.
    const std::string_view body =
        text.starts_with(BYTE_ORDER_MARK) ? text.substr(BYTE_ORDER_MARK.size()) : text;
    if (!body.starts_with("WEBVTT"))
        return std::string(text);
    std::string kept;
    kept.reserve(text.size());
    // The first block holds the WEBVTT line, which isReadableBlock() would refuse, so it is kept
    // unasked.
    bool header = true;
    std::size_t at = 0;
    while (at < text.size()) {
        // Blank lines between blocks are kept as they are.
        std::string_view line = lineAt(text, at);
        if (isBlankLine(line)) {
            kept += line;
            at += line.size();
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !isBlankLine(line = lineAt(text, end))) end += line.size();
        const std::string_view block = text.substr(at, end - at);
        if (header || isReadableBlock(block))
            kept += block;
        header = false;
        at = end;
    }
    return kept;
}

}  // namespace platform::media
