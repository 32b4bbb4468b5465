/*
 * Turns key and modifier names from a script into platform key codes and modifier bits. Both
 * parsers lower-case their input first and compare it with lower-case tables, so case never
 * matters. parseKeyStroke strips modifier prefixes and gives what is left to codeOf, while
 * parseModifiers accepts modifiers alone. A name that is not known gives nullopt, not a default
 * key.
 */
#include "KeyNames.h"

#include <array>
#include <cctype>
#include <string>

namespace drive {

namespace {

namespace keys = platform::display::keys;
using platform::display::KeyCode;

// SDL keycodes of keys without a character: the scancode with bit 30 set.
constexpr KeyCode fromScancode(int scancode) {
    // Scancode 73 becomes 0x40000049, far above the character codes, so the two kinds of code
    // cannot collide.
    return KeyCode(scancode | (1 << 30));
}

struct Named {
    std::string_view name;
    KeyCode code;
};

// Keep these names in lower case: codeOf compares them exactly with lowered text.
constexpr std::array NAMED = {
    Named{"return", keys::Enter},
    Named{"enter", keys::Enter},
    Named{"escape", keys::Escape},
    Named{"backspace", keys::Backspace},
    Named{"tab", keys::Tab},
    Named{"space", keys::Space},
    Named{"delete", keys::Delete},
    Named{"insert", fromScancode(73)},
    Named{"home", keys::Home},
    Named{"end", keys::End},
    Named{"pageup", keys::PageUp},
    Named{"pagedown", keys::PageDown},
    Named{"right", keys::Right},
    Named{"left", keys::Left},
    Named{"down", keys::Down},
    Named{"up", keys::Up},
    Named{"keypad enter", keys::KeypadEnter},
};

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<KeyCode> codeOf(const std::string& name) {
    for (const Named& n : NAMED)
        if (n.name == name)
            return n.code;
    // F1 to F12 (scancodes 58 to 69).
    if (name.size() >= 2 && name[0] == 'f' && name.find_first_not_of("0123456789", 1) == std::string::npos &&
        name.size() <= 3) {
        // The test above leaves one or two digits, so stoi can neither throw nor overflow. A lone
        // "f" is too short for it and ends up as the letter key.
        const int n = std::stoi(name.substr(1));
        // "f5" gives scancode 62; "f0" and "f13" fall through to nullopt.
        if (n >= 1 && n <= 12)
            return fromScancode(57 + n);
    }
    // A printable ASCII key is its lower-case character.
    if (name.size() == 1 && std::isprint(static_cast<unsigned char>(name[0])) && name[0] != ' ')
        return KeyCode(static_cast<unsigned char>(name[0]));
    return std::nullopt;
}

struct Modifier {
    std::string_view prefix;
    unsigned bit;
};
constexpr std::array MODIFIERS = {
    Modifier{"ctrl+", platform::display::ModCtrl}, Modifier{"shift+", platform::display::ModShift},
    Modifier{"alt+", platform::display::ModAlt}, Modifier{"meta+", platform::display::ModMeta}};

}  // namespace

std::optional<unsigned> parseModifiers(std::string_view text) {
    std::string rest = lowered(text);
    if (rest == "none")
        return 0u;
    unsigned bits = 0;
    // "ctrl+shift" becomes "ctrl+shift+" and is eaten prefix by prefix. Empty text becomes "+",
    // which matches nothing and is refused.
    rest += '+';  // every name then ends like a prefix
    while (!rest.empty()) {
        const Modifier* match = nullptr;
        for (const Modifier& m : MODIFIERS) {
            if (rest.compare(0, m.prefix.size(), m.prefix) == 0)
                match = &m;
        }
        if (!match)
            return std::nullopt;
        bits |= match->bit;
        rest.erase(0, match->prefix.size());
    }
    return bits;
}

std::optional<KeyStroke> parseKeyStroke(std::string_view text) {
    KeyStroke stroke;
    std::string rest = lowered(text);
    // Passes repeat until one strips nothing, so prefixes may come in any order.
    for (bool found = true; found && rest.size() > 1;) {
        found = false;
        for (const Modifier& m : MODIFIERS) {
            // The strict size test leaves at least one character for the key: "ctrl++" is Ctrl
            // with the plus key, while "ctrl+" stays whole and codeOf refuses it.
            if (rest.size() > m.prefix.size() && rest.compare(0, m.prefix.size(), m.prefix) == 0) {
                stroke.modifiers |= m.bit;
                rest.erase(0, m.prefix.size());
                found = true;
            }
        }
    }
    auto code = codeOf(rest);
    if (!code)
        return std::nullopt;
    stroke.code = *code;
    return stroke;
}

}  // namespace drive
