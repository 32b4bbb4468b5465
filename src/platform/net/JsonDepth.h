#pragma once
// Guards the JSON parsers against outside texts nested so deeply that parsing
// them would exhaust the stack: counts array and object depth outside strings.
// Safe on any thread.

#include <string_view>

namespace platform::net {

// Deeper than any answer or record the application knows, far below what the
// parsers' recursion can bear.
inline constexpr int MAX_JSON_DEPTH = 512;

bool jsonNestsDeeperThan(std::string_view text, int limit = MAX_JSON_DEPTH);

}  // namespace platform::net
