#pragma once
// Key names as SDL spells them ("Return", "Backspace", "Tab", "Escape", "Left",
// "F5", "Keypad Enter", "a"), case-insensitive, with optional modifier prefixes
// "Ctrl+", "Shift+", "Alt+", "Meta+" ("Ctrl+V"). Codes are the platform's key
// codes (which are SDL keycodes).

#include <optional>
#include <string_view>

#include "platform/display/KeyboardEvent.h"

namespace drive {

struct KeyStroke {
    platform::display::KeyCode code = 0;
    unsigned modifiers = 0;  // platform::display::KeyModifier bits
};

std::optional<KeyStroke> parseKeyStroke(std::string_view text);
// "none", or modifier names joined by "+" ("Shift", "Ctrl+Shift"): KeyModifier bits.
std::optional<unsigned> parseModifiers(std::string_view text);

}  // namespace drive
