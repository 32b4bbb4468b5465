/*
 * Turns a small HTML subset (font, b, i, u, p, br) into styled text, and escapes plain text so
 * that it can be put into such markup. The parse loop cuts the input into stretches of text and
 * tags and hands them in source order to a Builder, which keeps a stack of styles and appends the
 * decoded text with the top one. Bad markup does not fail the parse: what does not read as a tag
 * is shown as text, and unsupported tags or bad values are skipped. The escape functions mirror
 * the decoding rules, so a change to entities or whitespace on one side needs a matching one on
 * the other.
 */
#include "platform/text/HtmlParser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Trace.h"
#include "platform/text/Utf8.h"

namespace platform::text {

namespace {

// ASCII letters only, whatever the locale: tag and attribute names are ASCII.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool isNameChar(char c) {
    // The cast matters: isalnum is undefined for negative values, which the bytes of multi-byte
    // UTF-8 characters can be where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':';
}

// Whatever the locale: the generated markup relies on exactly these being trimmed.
bool isAsciiSpace(char c) {
    // The range runs from 9 to 13: tab, LF, vertical tab, form feed and CR.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Returns a view into the caller's text, so it lives no longer than that text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Decodes the entity starting at text[pos] == '&'. On success appends the
// character and moves pos past ';'.
bool decodeEntity(std::string_view text, std::size_t& pos, std::string& out) {
    const std::size_t end = text.find(';', pos + 1);
    // Allows up to 11 characters between '&' and ';', enough for the longest plain reference,
    // "#x10FFFF" with 8. On failure pos and out are untouched, and the caller copies the '&' as it
    // stands.
    if (end == std::string_view::npos || end - pos > 12) {
        return false;
    }
    const std::string_view name = text.substr(pos + 1, end - pos - 1);
    char32_t c = 0;
    if (name == "amp")
        c = '&';
    else if (name == "lt")
        c = '<';
    else if (name == "gt")
        c = '>';
    else if (name == "quot")
        c = '"';
    else if (name == "apos")
        c = '\'';
    else if (name == "nbsp")
        c = 0xA0;
    else if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        std::uint32_t value = 0;
        const auto [ptr, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
        // The whole of the digits must be used up: "&#12a;" and "&#x;" are no references, nor is
        // "&#9999999999;", which overflows 32 bits. All three stay as literal text.
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) {
            return false;
        }
        // NUL, surrogates and values past Unicode are not characters.
        c = (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) ? Utf8::REPLACEMENT
                                                                                     : value;
    } else {
        return false;
    }
    Utf8::append(out, c);
    pos = end + 1;
    return true;
}

// For attribute values: entities are decoded and line ends and tabs are left alone. The output is
// not read again, so "&amp;lt;" gives "&lt;" and not "<".
std::string decodeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '&' && decodeEntity(text, pos, out)) {
            continue;
        }
        out.push_back(text[pos++]);
    }
    return out;
}

// Text between tags as it is shown: line ends of the source (CR, CR LF) become
// line breaks, its tabs spaces and its NULs nothing. A character reference
// stands for its character, so "&#9;" is a tab; a referenced CR is still a line
// break, as no field holds a CR.
// Bytes decodeShownText does more with than copy them.
constexpr std::array<bool, 256> SHOWN_SPECIAL = [] {
    // A byte missing from this table is copied by the fast path and never reaches its special
    // case, so the two must change together. LF is listed because one right after a CR is dropped.
    std::array<bool, 256> special{};
    for (const unsigned char c : {'&', '\r', '\n', '\t', '\0'}) special[c] = true;
    return special;
}();

std::string decodeShownText(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    bool afterCr = false;  // an LF right after a CR ends the same line
    std::size_t pos = 0;
    while (pos < raw.size()) {
        // Ordinary bytes are copied a stretch at a time.
        const std::size_t plain = pos;
        while (pos < raw.size() && !SHOWN_SPECIAL[static_cast<unsigned char>(raw[pos])]) ++pos;
        if (pos > plain) {
            out.append(raw, plain, pos - plain);
            // Anything between CR and LF makes them two line ends. "a\r\nb" gives one break,
            // "a\r\rb" two.
            afterCr = false;
            if (pos == raw.size())
                break;
        }
        const char c = raw[pos];
        if (c == '&') {
            // Remembers where the decoded character begins, so that it can be looked at and taken
            // back.
            const std::size_t before = out.size();
            if (decodeEntity(raw, pos, out)) {
                // A reference never stands for NUL, and a referenced tab stays a tab.
                const std::string_view piece(out.data() + before, out.size() - before);
                // A referenced CR or LF follows the same pairing rule as a raw one: "&#13;&#10;"
                // gives a single break, because the LF just appended is cut off again.
                const bool cr = piece == "\r";
                if (cr)
                    out.back() = '\n';
                else if (afterCr && piece == "\n")
                    out.resize(before);
                afterCr = cr;
                continue;
            }
        }
        // An '&' that starts no entity also comes through here and is copied like any other
        // character.
        ++pos;
        // Has to be read before afterCr is overwritten for the current byte.
        const bool feedAfterCr = afterCr && c == '\n';
        afterCr = c == '\r';
        if (afterCr)
            out.push_back('\n');
        else if (c == '\t')
            out.push_back(' ');
        else if (!feedAfterCr && c != '\0')
            out.push_back(c);
    }
    return out;
}

void appendReference(std::string& out, char c) {
    // Written in decimal, so a tab becomes "&#9;". Callers pass ASCII whitespace only; a lone byte
    // of a longer UTF-8 sequence would name a different character.
    out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
}

// Accepts "#" or "0x" followed by six or three hex digits. Colour names and bare digits give
// nothing.
std::optional<std::uint32_t> parseColor(std::string_view value) {
    value = trim(value);
    if (!value.empty() && value[0] == '#') {
        value.remove_prefix(1);
    } else if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        value.remove_prefix(2);
    } else {
        return std::nullopt;
    }
    // from_chars would stop quietly at the first bad digit, and its result is not looked at below,
    // so the digits are checked here.
    for (char c : value) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    std::uint32_t v = 0;
    if (value.size() == 6) {
        std::from_chars(value.data(), value.data() + 6, v, 16);
        return v;
    }
    if (value.size() == 3) {
        std::from_chars(value.data(), value.data() + 3, v, 16);
        const std::uint32_t r = (v >> 8) & 0xF, g = (v >> 4) & 0xF, b = v & 0xF;
        // Times 17 doubles a hex digit: "#f80" has 15, 8 and 0, which become 255, 136 and 0, the
        // same as "#ff8800".
        return (r * 17) << 16 | (g * 17) << 8 | (b * 17);
    }
    return std::nullopt;
}

// "22", "22.5", "+2", "-2" (relative to the size around the tag).
std::optional<double> parseSize(std::string_view value, double current) {
    // With 22 around the tag, "+2" gives 24 and "-2" gives 20, while "18px" gives 18. The result
    // may be zero or less ("-30" gives -8), which applyFont turns down.
    value = trim(value);
    bool relative = false;
    double sign = 1;
    if (!value.empty() && (value[0] == '+' || value[0] == '-')) {
        relative = true;
        sign = value[0] == '-' ? -1 : 1;
        value.remove_prefix(1);
    }
    if (value.size() > 2 && lower(value.substr(value.size() - 2)) == "px") {
        value.remove_suffix(2);
    }
    double number = 0;
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars also reads "inf" and "nan", hence the isfinite test.
    if (value.empty() || ec != std::errc() || ptr != value.data() + value.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return relative ? current + sign * number : number;
}

struct Attribute {
    std::string name;
    // Already decoded; empty when the attribute has no '='.
    std::string value;
};

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    bool selfClosing = false;
    // In source order, with repeated names kept.
    std::vector<Attribute> attributes;
};

// Parses the tag whose '<' is at text[pos]; on success pos moves past '>'.
std::optional<Tag> parseTag(std::string_view text, std::size_t& pos) {
    std::size_t i = pos + 1;
    Tag tag;
    if (i < text.size() && text[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    // The name has to start with a letter directly after '<' or '</', so "a < b" and "<3" stay
    // text. The length test comes first and keeps the second from reading past the end.
    if (i == nameStart || !std::isalpha(static_cast<unsigned char>(text[nameStart]))) {
        return std::nullopt;
    }
    tag.name = lower(text.substr(nameStart, i - nameStart));
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size())
            break;
        if (text[i] == '>') {
            pos = i + 1;
            return tag;
        }
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>') {
            tag.selfClosing = true;
            pos = i + 2;
            return tag;
        }
        if (text[i] == '<') {
            return std::nullopt;  // "<b <i>": the first one is text
        }
        const std::size_t attrStart = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '=' &&
               text[i] != '>' && text[i] != '/' && text[i] != '<') {
            ++i;
        }
        Attribute attribute{lower(text.substr(attrStart, i - attrStart)), {}};
        // The character here can only be '/' or '='. Without the step forward the loop would stay
        // on it for ever.
        if (attribute.name.empty()) {
            ++i;  // a stray '/' or '=': skip it
            continue;
        }
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i < text.size() && text[i] == '=') {
            ++i;
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                // Inside quotes '<' and '>' belong to the value. If the quote is not closed the
                // whole tag is refused, and its '<' is shown as text.
                const char quote = text[i];
                const std::size_t close = text.find(quote, i + 1);
                if (close == std::string_view::npos) {
                    return std::nullopt;
                }
                // Whitespace around the value is the source's; written as references it is kept.
                attribute.value = decodeText(trim(text.substr(i + 1, close - i - 1)));
                i = close + 1;
            } else {
                // An unquoted value runs to whitespace or '>', so in "size=22/>" the slash is part
                // of the value and the tag does not count as self-closing.
                const std::size_t valueStart = i;
                while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) &&
                       text[i] != '>') {
                    ++i;
                }
                attribute.value = decodeText(text.substr(valueStart, i - valueStart));
            }
        }
        if (tag.attributes.empty())
            tag.attributes.reserve(4);  // face, size and colour of a generated <font>
        tag.attributes.push_back(std::move(attribute));
    }
    return std::nullopt;  // no closing '>'
}

// Collects the styled text of one parse. stack_[0] holds the base style and is never removed, so
// stack_.back() can be used without a check.
class Builder {
public:
    Builder(const RunStyle& base) {
        stack_.reserve(8);
        stack_.push_back(Open{"", base});
        // The base size takes one of the MAX_SIZES places.
        sizes_.push_back(base.size);
    }

    void text(std::string_view raw) {
        if (raw.empty())
            return;
        const std::string normal = decodeShownText(raw);
        if (normal.empty())
            return;
        // The break owed by an earlier </p> is written only now that there is something to show,
        // so a paragraph at the very end leaves no line break behind.
        flushParagraphBreak();
        emit(normal);
    }

    void tag(const Tag& tag) {
        if (tag.closing) {
            close(tag.name);
            return;
        }
        if (tag.name == "br") {
            // A break owed by </p> comes first: "<p>a</p><br>b" gives "a", two line breaks and
            // "b".
            flushParagraphBreak();
            emit("\n");
            return;
        }
        const bool known =
            tag.name == "font" || tag.name == "b" || tag.name == "i" || tag.name == "u" || tag.name == "p";
        if (!known) {
            system::trace("text: HTML tag <" + tag.name + "> is not supported and was ignored");
            return;
        }
        // The base entry counts in stack_.size(), so exactly MAX_DEPTH tags can be open at once.
        if (stack_.size() > HtmlParser::MAX_DEPTH) {
            system::trace("text: HTML nested too deeply, <" + tag.name + "> was ignored");
            return;
        }
        // Starts from a copy of the surrounding style, so nested tags add up: <i> inside <b> is
        // both.
        RunStyle style = stack_.back().style;
        if (tag.name == "b")
            style.bold = true;
        if (tag.name == "i")
            style.italic = true;
        if (tag.name == "u")
            style.underline = true;
        if (tag.name == "p") {
            // Opens on a line of its own, and this break replaces one still owed:
            // "<p>a</p><p>b</p>" gives a single break between a and b. It is written in the
            // surrounding style, as the new one is not on the stack yet.
            if (!atLineStart())
                emit("\n");
            pendingBreak_ = false;
            for (const Attribute& a : tag.attributes) {
                if (a.name != "align")
                    continue;
                const std::string v = lower(trim(a.value));
                if (v == "left")
                    style.align = TextAlign::Left;
                else if (v == "center")
                    style.align = TextAlign::Center;
                else if (v == "right")
                    style.align = TextAlign::Right;
                else
                    system::trace("text: HTML align \"" + a.value + "\" is not valid and was ignored");
            }
        }
        if (tag.name == "font") {
            applyFont(tag, style);
            // Compared after applyFont has limited the size, so different requests that end at the
            // same size take one place.
            if (std::find(sizes_.begin(), sizes_.end(), style.size) == sizes_.end()) {
                if (sizes_.size() < HtmlParser::MAX_SIZES) {
                    sizes_.push_back(style.size);
                } else {
                    if (!sizesTraced_) {
                        system::trace("text: HTML uses more than " + std::to_string(HtmlParser::MAX_SIZES) +
                                      " sizes, the others were ignored");
                        sizesTraced_ = true;
                    }
                    // Only the size goes back to the surrounding one; a face or colour from the
                    // same tag still applies.
                    style.size = stack_.back().style.size;
                }
            }
        }
        // A self-closing tag has no content and no closing tag; pushed, its style would spread
        // over the text that follows.
        if (!tag.selfClosing) {
            stack_.push_back(Open{tag.name, style});
        }
    }

    // Moves the result out, so call it once, at the end. A paragraph break still owed is dropped.
    StyledText finish() { return std::move(out_); }

private:
    // Holds the complete style in force inside the tag, not the difference to the outer one, so
    // removing the entry is enough to restore what was there before.
    struct Open {
        std::string name;
        RunStyle style;
    };

    // Works through the attributes in order, with a bad one leaving the style as it was. Each size
    // is relative to the result so far: at 22, size="+2" given twice in one tag ends at 26.
    static void applyFont(const Tag& tag, RunStyle& style) {
        for (const Attribute& a : tag.attributes) {
            if (a.name == "face") {
                if (a.value.size() > RunStyle::MAX_FACE_LENGTH) {
                    system::trace("text: HTML face of " + std::to_string(a.value.size()) +
                                  " bytes is too long and was ignored");
                } else if (!a.value.empty()) {
                    style.face = Utf8::sanitize(a.value);
                }
            } else if (a.name == "color") {
                if (const auto color = parseColor(a.value)) {
                    style.color = *color;
                } else {
                    system::trace("text: HTML colour \"" + Utf8::sanitize(a.value) +
                                  "\" is not valid and was ignored");
                }
            } else if (a.name == "size") {
                const auto size = parseSize(a.value, style.size);
                if (!size || *size <= 0) {
                    system::trace("text: HTML size \"" + Utf8::sanitize(a.value) +
                                  "\" is not valid and was ignored");
                } else if (*size > RunStyle::MAX_SIZE) {
                    system::trace("text: HTML size \"" + Utf8::sanitize(a.value) +
                                  "\" was reduced to the largest size");
                    style.size = RunStyle::MAX_SIZE;
                } else {
                    style.size = std::max(*size, RunStyle::MIN_SIZE);
                }
            }
        }
    }

    void close(const std::string& name) {
        // Searches from the innermost tag outwards. The test runs before the decrement, so with
        // three entries it visits 2 and 1 but not the base at 0.
        for (std::size_t i = stack_.size(); i-- > 1;) {
            if (stack_[i].name == name) {
                // Closing an outer tag closes the ones still open inside it.
                stack_.resize(i);
                if (name == "p")
                    pendingBreak_ = true;
                return;
            }
        }
        // Closing tags of unsupported elements were traced at their opening.
        if (name == "font" || name == "b" || name == "i" || name == "u" || name == "p") {
            system::trace("text: HTML </" + name + "> closes nothing and was ignored");
        }
    }

    bool atLineStart() const {
        // Empty output counts as a line start, so a <p> at the very beginning adds no blank line.
        return out_.spans.empty() || out_.spans.back().text.empty() || out_.spans.back().text.back() == '\n';
    }

    void flushParagraphBreak() {
        if (pendingBreak_) {
            pendingBreak_ = false;
            if (!atLineStart())
                emit("\n");
        }
    }

    void emit(std::string_view text) { out_.append(text, stack_.back().style); }

    std::vector<Open> stack_;
    std::vector<double> sizes_;  // the sizes used so far
    bool sizesTraced_ = false;
    StyledText out_;
    // Set by </p>; settled by the next shown text or <br>, or cancelled by the next <p>, which
    // makes its own break.
    bool pendingBreak_ = false;
};

}  // namespace

StyledText HtmlParser::parse(std::string_view input, const RunStyle& base) {
    // Broken UTF-8 becomes U+FFFD first; valid text (nearly all) is read where it is.
    std::string repaired;
    const bool valid = Utf8::isValid(input);
    if (!valid)
        repaired = Utf8::sanitize(input);
    // May point into the repaired copy, which therefore has to live as long as the whole loop.
    const std::string_view text = valid ? input : std::string_view(repaired);
    Builder builder(base);
    std::size_t pos = 0;
    // What lies between textStart and pos has not reached the builder yet. Every branch that
    // recognises markup passes it on first and then moves textStart past the markup.
    std::size_t textStart = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        if (text.compare(pos, 4, "<!--") == 0) {
            builder.text(text.substr(textStart, pos - textStart));
            // The search begins after the opening "<!--", so its own dashes cannot close it. A
            // comment that is not closed hides the rest of the input.
            const std::size_t end = text.find("-->", pos + 4);
            pos = end == std::string_view::npos ? text.size() : end + 3;
            textStart = pos;
            continue;
        }
        if (pos + 1 < text.size() && (text[pos + 1] == '!' || text[pos + 1] == '?')) {
            // Declarations and processing instructions carry nothing to show.
            const std::size_t end = text.find('>', pos);
            // Without a '>' this falls through to parseTag, which refuses '!' and '?' as a name,
            // and the '<' is shown as text.
            if (end != std::string_view::npos) {
                builder.text(text.substr(textStart, pos - textStart));
                pos = end + 1;
                textStart = pos;
                continue;
            }
        }
        // A tag longer than this is taken for text, which keeps stray '<'s cheap.
        constexpr std::size_t MAX_TAG_LENGTH = 4096;
        std::size_t after = 0;
        if (const auto tag = parseTag(text.substr(pos, MAX_TAG_LENGTH), after)) {
            // parseTag was given a piece that starts at the '<', so its position is turned back
            // into one in the whole text.
            after += pos;
            // The text goes before the tag, because it belongs to the style that held up to here.
            builder.text(text.substr(textStart, pos - textStart));
            builder.tag(*tag);
            pos = after;
            textStart = pos;
        } else {
            ++pos;  // a '<' that opens no tag is shown as it is
        }
    }
    // The rest after the last markup, or the whole input when there was none.
    builder.text(text.substr(textStart));
    return builder.finish();
}

namespace {

// Returns false and appends nothing for a character that needs no entity. The names used must be
// ones decodeEntity knows.
bool appendEntity(std::string& out, char c) {
    switch (c) {
        case '&':
            out += "&amp;";
            return true;
        case '<':
            out += "&lt;";
            return true;
        case '>':
            out += "&gt;";
            return true;
        case '"':
            out += "&quot;";
            return true;
        default:
            return false;
    }
}

}  // namespace

// For text between tags: "a<b", a tab and "c" become "a&lt;b&#9;c", which parse shows as the
// original characters.
std::string HtmlParser::escape(std::string_view plain) {
    std::string out;
    out.reserve(plain.size());
    for (char c : plain) {
        if (appendEntity(out, c))
            continue;
        if (c == '\n')
            out += "<br>";
        else if (c == '\t')
            appendReference(out, c);  // a tab in the source would be a space
        else
            out.push_back(c);
    }
    return out;
}

// The result belongs between double quotes, as an apostrophe is left as it is.
std::string HtmlParser::escapeAttribute(std::string_view value) {
    // Whitespace at either end would be trimmed as the source's.
    std::size_t first = 0;
    while (first < value.size() && isAsciiSpace(value[first])) ++first;
    // For a value of nothing but whitespace first has reached the end, last stays there too, and
    // the loop below writes every character as a reference.
    std::size_t last = value.size();
    while (last > first && isAsciiSpace(value[last - 1])) --last;
    std::string out;
    out.reserve(value.size() + 16);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (appendEntity(out, c))
            continue;
        // parseTag trims before it decodes, so a space written as a reference survives: " ab "
        // becomes "&#32;ab&#32;", while a space inside the value is copied plainly.
        if (i < first || i >= last || c == '\n' || c == '\r' || c == '\t')
            appendReference(out, c);
        else
            out.push_back(c);
    }
    return out;
}

}  // namespace platform::text
