/*
 * Remembers text widths in a direct-mapped table: find() and insert() derive the same single slot
 * from font, script and text, and a colliding entry is simply overwritten. The class takes no lock
 * of its own.
 */
#include "platform/text/WidthCache.h"

#include <algorithm>
#include <functional>

namespace platform::text {

std::size_t WidthCache::hashOf(const void* font, int script, std::string_view text) {
    std::size_t hash = std::hash<std::string_view>{}(text);
    hash ^= std::hash<const void*>{}(font) * 0x9E3779B97F4A7C15ull + static_cast<std::size_t>(script);
    // The slot index uses only the low 12 bits, so higher bits are folded into them.
    return hash ^ (hash >> 29);
}

std::string_view WidthCache::textOf(std::size_t index) const {
    return {texts_.data() + index * MAX_TEXT, slots_[index].length};
}

std::optional<int> WidthCache::find(const void* font, int script, std::string_view text) const {
    // A null font marks an empty slot, so it cannot serve as a key.
    if (slots_.empty() || text.size() > MAX_TEXT || font == nullptr)
        return std::nullopt;
    const std::size_t hash = hashOf(font, script, text);
    const std::size_t index = hash & (SLOTS - 1);
    const Slot& slot = slots_[index];
    // Different keys can share a slot or even a hash, hence the full comparison.
    if (slot.font == font && slot.hash == hash && slot.script == script && textOf(index) == text)
        return slot.width;
    return std::nullopt;
}

void WidthCache::insert(const void* font, int script, std::string_view text, int width) {
    if (text.size() > MAX_TEXT || font == nullptr)
        return;
    if (slots_.empty()) {
        slots_.resize(SLOTS);
        texts_.resize(SLOTS * MAX_TEXT);
    }
    const std::size_t hash = hashOf(font, script, text);
    const std::size_t index = hash & (SLOTS - 1);
    Slot& slot = slots_[index];
    slot.hash = hash;
    slot.font = font;
    slot.script = static_cast<std::uint16_t>(script);
    slot.width = width;
    slot.length = static_cast<std::uint16_t>(text.size());
    // Bytes of a longer, older text may remain behind; textOf() stops at the slot's length.
    std::copy(text.begin(), text.end(), texts_.begin() + static_cast<std::ptrdiff_t>(index * MAX_TEXT));
}

void WidthCache::forget(const void* font) {
    for (Slot& slot : slots_) {
        if (slot.font == font)
            slot.font = nullptr;
    }
}

}  // namespace platform::text
