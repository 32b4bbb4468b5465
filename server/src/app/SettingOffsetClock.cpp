/*
 * Adds the stored offset to the base clock's time; an absent, malformed or overflowing value, such
 * as "1h", counts as 0 and leaves the time unchanged.
 */
#include "app/SettingOffsetClock.h"

#include <charconv>
#include <string>

#include "store/SettingKeys.h"

namespace server::app {

std::int64_t SettingOffsetClock::now() const {
    std::string text = store_.setting(store::SettingKeys::CLOCK_OFFSET).value_or("");
    std::int64_t offset = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), offset);
    if (error != std::errc() || end != text.data() + text.size()) {
        offset = 0;
    }
    return base_.now() + offset;
}

}  // namespace server::app
