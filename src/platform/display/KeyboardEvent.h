#pragma once
// Key presses, delivered to the stage's focus object (the stage when none) and
// bubbling from it.

#include <cstdint>
#include <string_view>

#include "platform/display/Event.h"

namespace platform::display {

// Key codes are SDL keycodes: printable keys are their lower-case character.
using KeyCode = std::int32_t;

namespace keys {
constexpr KeyCode Backspace = 8;
constexpr KeyCode Tab = 9;
constexpr KeyCode Enter = 13;
constexpr KeyCode Escape = 27;
constexpr KeyCode Space = 32;
constexpr KeyCode Delete = 127;
constexpr KeyCode A = 'a';
constexpr KeyCode C = 'c';
constexpr KeyCode V = 'v';
constexpr KeyCode X = 'x';
constexpr KeyCode Z = 'z';
constexpr KeyCode F11 = 0x40000044;
constexpr KeyCode Right = 0x4000004F;
constexpr KeyCode Left = 0x40000050;
constexpr KeyCode Down = 0x40000051;
constexpr KeyCode Up = 0x40000052;
constexpr KeyCode Home = 0x4000004A;
constexpr KeyCode PageUp = 0x4000004B;
constexpr KeyCode End = 0x4000004D;
constexpr KeyCode PageDown = 0x4000004E;
constexpr KeyCode KeypadEnter = 0x40000058;
}  // namespace keys

enum KeyModifier : unsigned { ModShift = 1u, ModCtrl = 2u, ModAlt = 4u, ModMeta = 8u };

class KeyboardEvent : public Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";

    KeyboardEvent(std::string type, KeyCode code, unsigned mods = 0, bool isRepeat = false)
        : Event(std::move(type), true), keyCode(code), modifiers(mods), repeat(isRepeat) {}

    KeyCode keyCode = 0;
    unsigned modifiers = 0;  // KeyModifier bits
    bool repeat = false;     // auto-repeat of a held key

    bool shift() const { return modifiers & ModShift; }
    bool ctrl() const { return modifiers & ModCtrl; }
    bool alt() const { return modifiers & ModAlt; }
    bool meta() const { return modifiers & ModMeta; }
};

}  // namespace platform::display
