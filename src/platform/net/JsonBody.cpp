#include "platform/net/JsonBody.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include <simdjson.h>

#include "platform/net/JsonDepth.h"

namespace platform::net {

namespace {

namespace od = simdjson::ondemand;
using Json = nlohmann::ordered_json;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// JSON's number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
// Returns false for anything else; `integer` tells a literal without fraction or exponent.
bool jsonNumber(std::string_view t, bool& integer) {
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-')
        ++i;
    if (i >= t.size() || !isDigit(t[i]))
        return false;
    if (t[i] == '0') {
        ++i;
    } else {
        while (i < t.size() && isDigit(t[i])) ++i;
    }
    integer = true;
    if (i < t.size() && t[i] == '.') {
        integer = false;
        ++i;
        if (i >= t.size() || !isDigit(t[i]))
            return false;
        while (i < t.size() && isDigit(t[i])) ++i;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        integer = false;
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (i >= t.size() || !isDigit(t[i]))
            return false;
        while (i < t.size() && isDigit(t[i])) ++i;
    }
    return i == t.size();
}

// Numbers as nlohmann's parser types them: a non-negative integer literal is unsigned, a
// negative one signed, anything else (or an integer out of 64-bit range) a double; a
// double that overflows is not JSON the application accepts.
bool buildNumber(std::string_view raw, Json& out) {
    while (!raw.empty() && isBlank(raw.back())) raw.remove_suffix(1);
    bool integer = false;
    if (!jsonNumber(raw, integer))
        return false;
    const char* first = raw.data();
    const char* last = raw.data() + raw.size();
    if (integer) {
        if (raw.front() == '-') {
            std::int64_t value = 0;
            if (auto r = std::from_chars(first, last, value); r.ec == std::errc() && r.ptr == last) {
                out = value;
                return true;
            }
        } else {
            std::uint64_t value = 0;
            if (auto r = std::from_chars(first, last, value); r.ec == std::errc() && r.ptr == last) {
                out = value;
                return true;
            }
        }
    }
    double value = 0;
    auto r = std::from_chars(first, last, value);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as the nearest double, as strtod gives it; overflow is refused below.
        value = std::strtod(std::string(raw).c_str(), nullptr);
    } else if (r.ec != std::errc() || r.ptr != last) {
        return false;
    }
    if (!std::isfinite(value))
        return false;
    out = value;
    return true;
}

simdjson::error_code build(od::value value, Json& out, std::size_t depth);

// Fields are gathered first and the object is then made at its final size: growing it
// field by field moved every earlier field several times. One scratch list per depth.
std::vector<std::pair<std::string, Json>>& scratchAt(std::size_t depth) {
    // NOTE: a deque, so growing it for a deeper level leaves the lists of the levels
    // above (still being filled) where they are.
    thread_local std::deque<std::vector<std::pair<std::string, Json>>> scratch;
    if (scratch.size() <= depth)
        scratch.resize(depth + 1);
    return scratch[depth];
}

simdjson::error_code buildObject(od::object object, Json& out, std::size_t depth) {
    auto& fields = scratchAt(depth);
    fields.clear();
    for (auto field : object) {
        std::string_view key;
        if (auto error = field.unescaped_key().get(key))
            return error;
        od::value child;
        if (auto error = field.value().get(child))
            return error;
        fields.emplace_back(std::string(key), Json());
        if (auto error = build(child, fields.back().second, depth + 1))
            return error;
    }
    out = Json::object();
    auto& map = out.get_ref<Json::object_t&>();
    map.reserve(fields.size());
    for (auto& [key, value] : fields) {
        // NOTE: a repeated key keeps its first place and takes the later value, as
        // nlohmann's own parser does.
        auto placed = map.emplace(std::move(key), Json());
        placed.first->second = std::move(value);
    }
    fields.clear();
    return simdjson::SUCCESS;
}

simdjson::error_code buildArray(od::array array, Json& out, std::size_t depth) {
    out = Json::array();
    for (auto element : array) {
        od::value child;
        if (auto error = element.get(child))
            return error;
        out.push_back(Json());
        if (auto error = build(child, out.back(), depth + 1))
            return error;
    }
    return simdjson::SUCCESS;
}

simdjson::error_code build(od::value value, Json& out, std::size_t depth) {
    od::json_type type;
    if (auto error = value.type().get(type))
        return error;
    // Containers nest no deeper than the depth guard allows (the root counts as 1).
    if ((type == od::json_type::object || type == od::json_type::array) && depth >= std::size_t(MAX_JSON_DEPTH))
        return simdjson::DEPTH_ERROR;
    switch (type) {
        case od::json_type::object: {
            od::object object;
            if (auto error = value.get_object().get(object))
                return error;
            return buildObject(object, out, depth);
        }
        case od::json_type::array: {
            od::array array;
            if (auto error = value.get_array().get(array))
                return error;
            return buildArray(array, out, depth);
        }
        case od::json_type::string: {
            std::string_view text;
            if (auto error = value.get_string().get(text))
                return error;
            out = std::string(text);
            return simdjson::SUCCESS;
        }
        case od::json_type::number: {
            const std::string_view raw = value.raw_json_token();
            return buildNumber(raw, out) ? simdjson::SUCCESS : simdjson::NUMBER_ERROR;
        }
        case od::json_type::boolean: {
            bool flag = false;
            if (auto error = value.get_bool().get(flag))
                return error;
            out = flag;
            return simdjson::SUCCESS;
        }
        case od::json_type::null: {
            bool isNull = false;
            if (auto error = value.is_null().get(isNull))
                return error;
            if (!isNull)
                return simdjson::N_ATOM_ERROR;
            out = nullptr;
            return simdjson::SUCCESS;
        }
    }
    return simdjson::TAPE_ERROR;
}

// One parser per thread: it keeps its buffers between answers.
od::parser& threadParser() {
    thread_local od::parser parser;
    return parser;
}

// simdjson's reading of an object or array document; false when it cannot give one (a
// scalar document, an error of any kind), which the plain parser then judges.
bool fastRead(std::string_view text, Json& out) {
    const simdjson::padded_string padded(text);
    od::document document;
    if (threadParser().iterate(padded).get(document))
        return false;
    od::value root;
    if (document.get_value().get(root))
        return false;
    if (build(root, out, 0))
        return false;
    // Past the root's end only blanks may follow: the location is then out of bounds.
    const char* next = nullptr;
    return document.current_location().get(next) == simdjson::OUT_OF_BOUNDS;
}

}  // namespace

Json parseJsonPlain(std::string_view text) {
    return Json::parse(text, nullptr, false);
}

Json parseJsonFast(std::string_view text) {
    Json out;
    if (fastRead(text, out))
        return out;
    // Scalars, invalid texts and whatever simdjson declines: the plain parser decides, so
    // what counts as JSON stays exactly what it always was.
    return parseJsonPlain(text);
}

JsonBody readJsonBody(std::string_view body) {
    JsonBody result;
    if (body.empty())
        return result;
    Json parsed;
    // The fast reading refuses what nests too deep by itself; only what it declines pays
    // for the depth guard's scan before the plain parser sees it.
    if (!fastRead(body, parsed)) {
        result.kind = JsonBody::Kind::Invalid;
        if (jsonNestsDeeperThan(body))
            return result;
        parsed = parseJsonPlain(body);
        if (parsed.is_discarded())
            return result;
    }
    result.kind = JsonBody::Kind::Value;
    result.value = std::make_shared<Json>(std::move(parsed));
    return result;
}

}  // namespace platform::net
