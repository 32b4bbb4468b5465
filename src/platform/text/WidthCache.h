#pragma once
// Shaped widths of recently measured texts of one font and script. Layouts measure the same
// words, lines and caret prefixes again and again (every relayout, every caret move and hit
// test), and shaping a text costs far more than looking it up.
//
// A fixed table of SLOTS entries, each text in the slot its hash names, a newer text taking
// the place of an older one: memory stays bounded, and once the slots are in use a lookup or
// an insert allocates nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

class WidthCache {
public:
    static constexpr std::size_t SLOTS = 2048;  // a power of two
    // Longer texts are measured each time: they are seldom asked for twice.
    static constexpr std::size_t MAX_TEXT = 256;

    std::optional<int> find(std::string_view text) const;
    void insert(std::string_view text, int width);

private:
    struct Slot {
        std::size_t hash = 0;
        bool used = false;
        int width = 0;
        std::string text;
    };

    std::vector<Slot> slots_;  // made at the first insert
};

}  // namespace platform::text
