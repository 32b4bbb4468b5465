/*
 * Counts a deferred callback down and runs it at most once, tracing exceptions so that a throwing
 * callback does not interrupt the caller's pass over the list.
 */
#include "orvex/factory/Tick.h"

#include <exception>
#include <string>

#include "platform/system/Trace.h"

namespace orvex::factory {

void Tick::check() {
    bool due = delay_ == 0;
    --delay_;
    if (!due || destroyed_)
        return;
    // Emptied and marked destroyed before the call, so neither a throw nor a nested check() can
    // run it twice.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    destroyed_ = true;
    if (!callback)
        return;
    try {
        callback();
    } catch (const std::exception& e) {
        platform::system::trace(std::string("frame tick threw: ") + e.what());
    } catch (...) {
        platform::system::trace("frame tick threw");
    }
}

}  // namespace orvex::factory
