#pragma once
// The depth guard of outside JSON texts (answers, table files) lives in the
// platform, where answers are read off the loop thread; the framework uses it
// under its own names.

#include "platform/net/JsonDepth.h"

namespace orvex::core {

inline constexpr int MAX_JSON_DEPTH = platform::net::MAX_JSON_DEPTH;

using platform::net::jsonNestsDeeperThan;

}  // namespace orvex::core
