#pragma once

#include "store/Store.h"
#include "util/Clock.h"

namespace server::app {

// A clock for end-to-end tests: another clock moved by the setting clock.offset (seconds, may be
// negative), read at every look, so a test moves a running server's "now" (and so the notebook's
// "today") with `orbilo-server setting clock.offset 86400`. Used only by a server started with
// --test-clock; a school's server never reads the setting.
class SettingOffsetClock final : public util::Clock {
public:
    SettingOffsetClock(const util::Clock& base, store::Store& store) : base_(base), store_(store) {}

    std::int64_t now() const override;

private:
    const util::Clock& base_;
    store::Store& store_;
};

}  // namespace server::app
