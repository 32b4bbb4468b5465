/*
 * Reads three revision settings from text in the store. Each is parsed strictly, then checked
 * against its range, and only a value that passes both replaces the default.
 */
#include "notebook/StoredSettings.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "store/SettingKeys.h"

namespace server::notebook {

namespace {

template <typename Number>
std::optional<Number> storedNumber(store::Store& store, std::string_view key) {
    std::string text = store.setting(key).value_or("");
    Number number{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the whole text: "12.5" read as an int stops at the dot and is refused,
    // as is a number too large for the type.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

RevisionSettings storedRevisionSettings(store::Store& store) {
    RevisionSettings settings;
    // Below 0.5 the intervals grow past any use; at 1 they would be zero.
    if (auto retention = storedNumber<double>(store, store::SettingKeys::NOTEBOOK_RETENTION);
        retention && *retention >= 0.5 && *retention <= 0.99) {
        settings.desiredRetention = *retention;
    }
    // 0 is accepted and means no cap; a negative number leaves the default of 15.
    if (auto cap = storedNumber<int>(store, store::SettingKeys::NOTEBOOK_DAILY_CAP); cap && *cap >= 0) {
        settings.dailyCap = *cap;
    }
    if (auto longest = storedNumber<int>(store, store::SettingKeys::NOTEBOOK_LONGEST_INTERVAL);
        longest && *longest >= 1 && *longest <= 36500) {
        settings.longestInterval = *longest;
    }
    return settings;
}

}  // namespace server::notebook
