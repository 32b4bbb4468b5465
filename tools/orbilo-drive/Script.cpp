/*
 * Turns script text into a list of steps, or stops at the first bad line with its number and a
 * message. parseScript cuts the text into lines, splitLine cuts a line into words and drops its
 * comment, and LineParser checks the words against the form of the command and fills a Step. Lines
 * and words are checked before anything runs, so a typing error near the end is found at the
 * start. The intermediate views point into the caller's text, but the finished steps own their
 * strings.
 */
#include "Script.h"

#include <charconv>
#include <cmath>
#include <map>

namespace drive {

namespace {

struct Word {
    std::string value;
    std::size_t start = 0;  // offset in the line
    bool quoted = false;
};

// The result of splitLine. When error is set, words holds just what was read before the fault and
// uncommented is not filled in. uncommented points into the text given to splitLine, so that text
// must outlive it.
struct Line {
    std::vector<Word> words;
    std::string_view uncommented;  // the line up to its comment, blanks trimmed at the end
    std::optional<std::string> error;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmedRight(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Reads word by word from left to right. A word that starts with a quote runs to the closing quote
// with its escapes decoded; another word runs to the next blank and is taken as it stands,
// backslashes and inner quotes included.
Line splitLine(std::string_view text) {
    Line line;
    std::size_t i = 0;
    std::size_t end = text.size();
    while (true) {
        while (i < text.size() && isBlank(text[i])) ++i;
        if (i >= text.size())
            break;
        // Tested only where a word starts: "a#b" is one word, while in "a #b" the comment begins
        // at the second word.
        if (text[i] == '#') {
            end = i;
            break;
        }
        Word word;
        word.start = i;
        if (text[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    word.value.push_back(c);
                    continue;
                }
                // A backslash at the very end of the line has nothing to escape; closed is still
                // false, so the line is reported as not closed.
                if (i >= text.size())
                    break;
                const char escaped = text[i++];
                switch (escaped) {
                    case '"':
                        word.value.push_back('"');
                        break;
                    case '\\':
                        word.value.push_back('\\');
                        break;
                    case 'n':
                        word.value.push_back('\n');
                        break;
                    case 't':
                        word.value.push_back('\t');
                        break;
                    default:
                        line.error = std::string("unknown escape \\") + escaped + " in a quoted text";
                        return line;
                }
            }
            if (!closed) {
                line.error = "a quoted text is not closed";
                return line;
            }
            // Refuses "a"b, and also a comment glued to the closing quote, so that a quoted word
            // has one clear end.
            if (i < text.size() && !isBlank(text[i])) {
                line.error = "a quoted text must be followed by a blank";
                return line;
            }
        } else {
            while (i < text.size() && !isBlank(text[i])) word.value.push_back(text[i++]);
        }
        line.words.push_back(std::move(word));
    }
    // Both ends are trimmed here, yet Word::start stays an offset in the untrimmed line.
    // LineParser::rest relies on that difference.
    line.uncommented = trimmedRight(text.substr(0, end));
    while (!line.uncommented.empty() && isBlank(line.uncommented.front())) line.uncommented.remove_prefix(1);
    return line;
}

// Takes plain digits only, so "-1", "+5" and "1.5" are refused. A value above 9223372036854775807
// makes from_chars report a range error and gives nullopt too.
std::optional<std::int64_t> readCount(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> readNumber(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const char* first = text.data();
    // from_chars does not accept a leading plus sign, so it is stepped over here.
    if (*first == '+')
        ++first;
    auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value);
    // The pointer test refuses trailing text such as "12px". from_chars also reads "inf" and
    // "nan", which isfinite keeps out of the coordinates.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Parses one line into one Step and is then done with. It keeps a reference to the Line and a view
// of the raw text, which must both outlive it, and the Line must hold at least one word because
// parse reads the first without a test.
class LineParser {
public:
    LineParser(const Line& line, std::string_view raw, int number) : line_(line), raw_(raw) {
        step_.line = number;
        step_.source = std::string(line.uncommented);
    }

    std::optional<Step> parse(std::string& error) {
        const std::string& command = line_.words[0].value;
        using Kind = Step::Kind;
        // ClickAt has no word of its own: "click" starts as Click and the number of arguments
        // decides.
        static const std::map<std::string, Kind, std::less<>> COMMANDS = {
            {"wait-event", Kind::WaitEvent},
            {"wait-element", Kind::WaitElement},
            {"click", Kind::Click},
            {"press", Kind::Press},
            {"move", Kind::Move},
            {"release", Kind::Release},
            {"wheel", Kind::Wheel},
            {"type", Kind::Type},
            {"key", Kind::Key},
            {"hold", Kind::Hold},
            {"frames", Kind::Frames},
            {"sleep", Kind::Sleep},
            {"dump", Kind::Dump},
            {"screenshot", Kind::Screenshot},
            {"expect-text", Kind::ExpectText},
            {"expect-visible", Kind::ExpectVisible},
            {"expect-absent", Kind::ExpectAbsent},
        };
        auto it = COMMANDS.find(command);
        // A quoted command word is refused even when it is spelled right.
        if (line_.words[0].quoted || it == COMMANDS.end()) {
            error = "unknown step \"" + command + "\"";
            return std::nullopt;
        }
        step_.kind = it->second;
        const std::size_t args = line_.words.size() - 1;
        switch (step_.kind) {
            case Kind::WaitEvent:
            case Kind::WaitElement:
                // The argument count is tested before name(1), so the index stays inside words.
                // The other cases keep the same order.
                if (args < 1 || args > 2 || !name(1))
                    return usage(error,
                                 command + (step_.kind == Kind::WaitEvent ? " TYPE [MS]" : " NAME [MS]"));
                // Set first, because count() writes to its target only when the number is good.
                step_.count = Step::DEFAULT_WAIT_MS;
                if (args == 2 && !count(2, step_.count))
                    return usage(error, command + " ... MS: a whole number of milliseconds");
                return step_;
            case Kind::Click:
            case Kind::ClickAt:
                // One argument is taken as a name even if it looks like a number: "click 10" looks
                // for an element called 10, and "click 10 20" clicks at a point.
                if (args == 1 && name(1))
                    return step_;
                if (args == 2 && point()) {
                    step_.kind = Kind::ClickAt;
                    return step_;
                }
                return usage(error, "click NAME | click X Y");
            case Kind::Press:
            case Kind::Move:
            case Kind::Release:
                if (args != 2 || !point())
                    return usage(error, command + " X Y");
                return step_;
            case Kind::Wheel:
                if (args != 3 || !point() || !number(3, step_.delta))
                    return usage(error, "wheel X Y DELTA");
                return step_;
            case Kind::Type:
                // An empty text is allowed here, written as a pair of quotes.
                if (args < 1 || !rest(1, step_.text, error))
                    return usage(error, "type TEXT");
                return step_;
            case Kind::Key: {
                std::string keyName;
                if (args < 1 || !rest(1, keyName, error))
                    return usage(error, "key NAME");
                auto stroke = parseKeyStroke(keyName);
                if (!stroke) {
                    error = "unknown key \"" + keyName + "\"";
                    return std::nullopt;
                }
                step_.key = *stroke;
                return step_;
            }
            case Kind::Hold: {
                auto bits =
                    args == 1 && !line_.words[1].quoted ? parseModifiers(line_.words[1].value) : std::nullopt;
                // Covers a missing word, a quoted one and an unknown modifier with the same
                // message. "hold none" gives zero bits, which still counts as a value.
                if (!bits)
                    return usage(error, "hold none | hold MODIFIERS (Shift, Ctrl+Shift, ...)");
                step_.key.modifiers = *bits;
                return step_;
            }
            case Kind::Frames:
            case Kind::Sleep:
                if (args != 1 || !count(1, step_.count))
                    return usage(
                        error, command + (step_.kind == Kind::Frames ? " N" : " MS") + ": one whole number");
                return step_;
            case Kind::Dump:
                if (args > 1 || (args == 1 && !name(1)))
                    return usage(error, "dump [NAME]");
                return step_;
            case Kind::Screenshot:
                // A quoted empty text passes rest(), so the empty file name needs its own test.
                if (args < 1 || !rest(1, step_.name, error) || step_.name.empty())
                    return usage(error, "screenshot FILE");
                return step_;
            case Kind::ExpectText:
                if (args < 2 || !name(1) || !rest(2, step_.text, error))
                    return usage(error, "expect-text NAME TEXT");
                return step_;
            case Kind::ExpectVisible:
            case Kind::ExpectAbsent:
                if (args != 1 || !name(1))
                    return usage(error, command + " NAME");
                return step_;
        }
        return usage(error, command);
    }

private:
    // Keeps a more exact message that rest() may have left in error, and otherwise gives the
    // expected form. It returns nullopt so that a case can return it directly.
    std::optional<Step> usage(std::string& error, const std::string& form) {
        if (error.empty())
            error = "expected " + form;
        return std::nullopt;
    }
    // Quoted words are welcome here, which is how a name can hold blanks or start with "#". An
    // empty name fails.
    bool name(std::size_t index) {
        step_.name = line_.words[index].value;
        return !step_.name.empty();
    }
    // A quoted number counts as text and is refused, here and in number().
    bool count(std::size_t index, std::int64_t& out) {
        auto value = line_.words[index].quoted ? std::nullopt : readCount(line_.words[index].value);
        if (value)
            out = *value;
        return value.has_value();
    }
    bool number(std::size_t index, double& out) {
        auto value = line_.words[index].quoted ? std::nullopt : readNumber(line_.words[index].value);
        if (value)
            out = *value;
        return value.has_value();
    }
    bool point() { return number(1, step_.x) && number(2, step_.y); }
    // The rest of the line from word `index`, or one quoted text.
    bool rest(std::size_t index, std::string& out, std::string& error) {
        const Word& first = line_.words[index];
        if (first.quoted) {
            if (index + 1 != line_.words.size()) {
                error = "nothing may follow the quoted text";
                return false;
            }
            out = first.value;
            return true;
        }
        // Both views point into the same buffer, so the subtraction gives the end of the text as
        // an offset in raw_. For "  type a  b # c" the word "a" starts at 7 and the end is 11,
        // which yields "a  b" with its inner blanks kept. raw_ must therefore be the very view
        // that was given to splitLine.
        const std::size_t end =
            std::size_t(line_.uncommented.data() + line_.uncommented.size() - raw_.data());
        out = std::string(raw_.substr(first.start, end - first.start));
        return true;
    }

    const Line& line_;
    std::string_view raw_;
    Step step_;
};

// Indexed by the number of the Kind, so the order must follow the enum; "click" stands twice, for
// Click and ClickAt.
const char* const KIND_NAMES[] = {"wait-event",  "wait-element",   "click",        "click", "press",
                                  "move",        "release",        "wheel",        "type",  "key",
                                  "hold",        "frames",         "sleep",        "dump",  "screenshot",
                                  "expect-text", "expect-visible", "expect-absent"};

}  // namespace

ParsedScript parseScript(std::string_view text) {
    ParsedScript script;
    // A UTF-8 byte order mark would otherwise stick to the first word and make it an unknown step.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    int number = 0;
    std::size_t pos = 0;
    // The "<=" lets the empty line after a final newline, or an empty text, pass through once. pos
    // then becomes size + 1 and the loop ends.
    while (pos <= text.size()) {
        std::size_t newline = text.find('\n', pos);
        if (newline == std::string_view::npos)
            newline = text.size();
        std::string_view raw = text.substr(pos, newline - pos);
        ++number;
        pos = newline + 1;
        if (raw.find('\0') != std::string_view::npos) {
            script.error = ScriptError{number, "the line holds a NUL character"};
            return script;
        }
        Line line = splitLine(raw);
        if (line.error) {
            // Steps from earlier lines stay in script.steps when an error is returned, so a caller
            // must look at error first.
            script.error = ScriptError{number, *line.error};
            return script;
        }
        // Blank and comment lines still count in number, and skipping them here keeps the promise
        // LineParser needs of at least one word.
        if (line.words.empty())
            continue;
        std::string error;
        LineParser parser(line, raw, number);
        auto step = parser.parse(error);
        if (!step) {
            script.error = ScriptError{number, error + " (\"" + std::string(line.uncommented) + "\")"};
            return script;
        }
        script.steps.push_back(std::move(*step));
    }
    return script;
}

std::string describeStep(const Step& step) {
    // The kind's name is used only for a step that carries no source text.
    return "line " + std::to_string(step.line) + ": " +
           (step.source.empty() ? std::string(KIND_NAMES[int(step.kind)]) : step.source);
}

}  // namespace drive
