#include "platform/text/WidthCache.h"

#include <functional>

namespace platform::text {

std::optional<int> WidthCache::find(std::string_view text) const {
    if (slots_.empty() || text.size() > MAX_TEXT)
        return std::nullopt;
    const std::size_t hash = std::hash<std::string_view>{}(text);
    const Slot& slot = slots_[hash & (SLOTS - 1)];
    if (slot.used && slot.hash == hash && slot.text == text)
        return slot.width;
    return std::nullopt;
}

void WidthCache::insert(std::string_view text, int width) {
    if (text.size() > MAX_TEXT)
        return;
    if (slots_.empty())
        slots_.resize(SLOTS);
    const std::size_t hash = std::hash<std::string_view>{}(text);
    Slot& slot = slots_[hash & (SLOTS - 1)];
    slot.hash = hash;
    slot.used = true;
    slot.width = width;
    slot.text.assign(text);
}

}  // namespace platform::text
