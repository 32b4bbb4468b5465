#pragma once
// Shaped widths of recently measured texts, by font and script. Layouts measure the same
// words, lines and caret prefixes again and again (every relayout, every caret move and hit
// test), and shaping a text costs far more than looking it up.
//
// One fixed table of SLOTS entries for all fonts, each text in the slot its hash names, a
// newer text taking the place of an older one. Each slot has room for MAX_TEXT bytes in one
// block made at the first insert (about a megabyte): memory stays the same whatever the
// texts and fonts, and no lookup or insert allocates after that.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform::text {

class WidthCache {
public:
    static constexpr std::size_t SLOTS = 4096;  // a power of two
    // Longer texts are measured each time: they are seldom asked for twice.
    static constexpr std::size_t MAX_TEXT = 256;

    // `font` only tells fonts apart; it is never followed.
    std::optional<int> find(const void* font, int script, std::string_view text) const;
    void insert(const void* font, int script, std::string_view text, int width);
    // A font that goes: another may later have its address.
    void forget(const void* font);

private:
    struct Slot {
        std::size_t hash = 0;
        const void* font = nullptr;  // null: empty
        std::int32_t width = 0;
        std::uint16_t script = 0;
        std::uint16_t length = 0;
    };
    static std::size_t hashOf(const void* font, int script, std::string_view text);
    std::string_view textOf(std::size_t index) const;

    std::vector<Slot> slots_;  // made at the first insert
    std::vector<char> texts_;  // MAX_TEXT bytes a slot
};

}  // namespace platform::text
