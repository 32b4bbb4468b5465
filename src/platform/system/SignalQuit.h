#pragma once
// Ends the loop cleanly on SIGINT and SIGTERM (a headless run has no window to close).

#include "platform/loop/Loop.h"

namespace platform::system {

// Returns false when the signals cannot be watched on this platform.
bool quitLoopOnTerminationSignals(Loop& loop);

}  // namespace platform::system
