#pragma once
// An answer body read as JSON, the way every server answer is read: the depth guard
// first, then the parse into nlohmann::ordered_json (key order kept, duplicate keys
// keep their first place and their last value, numbers of the same kinds as
// nlohmann's own parser gives).
//
//   Empty ..... the body was empty
//   Invalid ... not JSON, or nested deeper than MAX_JSON_DEPTH
//   Value ..... any JSON value (object or not; the caller judges the kind)
//
// readJsonBody is safe on any thread; answers of fetchJson are read on a worker.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::net {

struct JsonBody {
    enum class Kind { Empty, Invalid, Value };
    Kind kind = Kind::Empty;
    std::shared_ptr<nlohmann::ordered_json> value;  // set for Value only
};

JsonBody readJsonBody(std::string_view body);

// The two parsers behind readJsonBody, for comparison (tests, benchmarks). Both return
// a discarded value for invalid text and do no depth check of their own.
nlohmann::ordered_json parseJsonFast(std::string_view text);   // simdjson, falls back to nlohmann
nlohmann::ordered_json parseJsonPlain(std::string_view text);  // nlohmann alone

}  // namespace platform::net
