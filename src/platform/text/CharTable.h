#pragma once
// What a font knows of single characters (advances, which face draws them), by code point:
// a fixed table, each character in the slot its code names, a newer character taking the
// place of an older one. A lookup is an index; memory stays bounded whatever the text.

#include <cstddef>
#include <vector>

namespace platform::text {

template <typename Value, std::size_t Slots>
class CharTable {
    static_assert((Slots & (Slots - 1)) == 0, "a power of two");

public:
    const Value* find(char32_t c) const {
        if (slots_.empty())
            return nullptr;
        const Slot& slot = slots_[index(c)];
        return slot.c == c ? &slot.value : nullptr;
    }

    void insert(char32_t c, Value value) {
        if (slots_.empty())
            slots_.resize(Slots);
        slots_[index(c)] = Slot{c, value};
    }

private:
    static constexpr char32_t NONE = 0xFFFFFFFF;  // no character
    struct Slot {
        char32_t c = NONE;
        Value value{};
    };
    // Neighbouring characters take neighbouring slots; the high bits fold in so that
    // blocks of the same offset in different planes do not meet.
    static std::size_t index(char32_t c) { return (c ^ (c >> 11)) & (Slots - 1); }

    std::vector<Slot> slots_;  // made at the first insert
};

}  // namespace platform::text
