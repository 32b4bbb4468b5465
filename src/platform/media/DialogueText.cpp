/*
 * Steps over the leading fields of a dialogue line, then reads its text once, character by
 * character, gathering a line until a break hands it to endLine().
 */
#include "platform/media/DialogueText.h"

namespace platform::media {

namespace {

constexpr int DIALOGUE_FIELDS_BEFORE_TEXT = 8;
constexpr std::string_view NO_BREAK_SPACE = "\xC2\xA0";

void endLine(std::string& line, std::vector<std::string>& lines) {
    // No-break spaces are not among the trimmed characters, so a line made only of "\h" survives.
    const auto first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos) {
        const auto last = line.find_last_not_of(" \t\r");
        lines.push_back(line.substr(first, last - first + 1));
    }
    line.clear();
}

}  // namespace

std::vector<std::string> dialogueLines(std::string_view dialogue) {
    std::size_t at = 0;
    // Only the first eight commas separate fields; later ones belong to the text.
    for (int field = 0; field < DIALOGUE_FIELDS_BEFORE_TEXT; ++field) {
        at = dialogue.find(',', at);
        if (at == std::string_view::npos)
            return {};
        ++at;
    }
    std::vector<std::string> lines;
    std::string line;
    bool inOverride = false;
    for (std::size_t i = at; i < dialogue.size(); ++i) {
        const char c = dialogue[i];
        const char next = i + 1 < dialogue.size() ? dialogue[i + 1] : '\0';
        // Tested before the override state, so an escaped brace inside an override does not end
        // it.
        if (c == '\\' && (next == '{' || next == '}')) {
            if (!inOverride)
                line += next;
            ++i;
        } else if (inOverride) {
            inOverride = c != '}';
        } else if (c == '{') {
            inOverride = true;
        } else if (c == '\\' && (next == 'N' || next == 'n')) {
            endLine(line, lines);
            ++i;
        } else if (c == '\\' && next == 'h') {
            line += NO_BREAK_SPACE;
            ++i;
        } else if (c == '\n') {
            endLine(line, lines);
        } else {
            line += c;
        }
    }
    // The last line has no break after it.
    endLine(line, lines);
    return lines;
}

}  // namespace platform::media
