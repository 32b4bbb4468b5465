/*
 * Converts a value of varying kind to a boolean, number, text or JSON, and compares two values.
 * The conversions switch on kind() and read the matching alternative of data_; JSON is unpacked
 * one level further, so a JSON string converts just as plain text does. Text becomes a number
 * through parseNumber, and a double becomes text through formatNumber. A kind that has no sensible
 * result gives NaN, 0, empty text or null.
 */
#include "orvex/core/Value.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace orvex::core {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The JSON branch of toNumber: null counts as 0, a string is parsed, and an array or object gives
// NaN.
double jsonNumber(const Value::Json& json) {
    if (json.is_null())
        return 0;
    if (json.is_boolean())
        return json.get<bool>() ? 1 : 0;
    if (json.is_number())
        return json.get<double>();
    if (json.is_string())
        return Value::parseNumber(json.get_ref<const std::string&>());
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

// A null pointer is not stored, because the Json branches below dereference theirs unchecked.
Value::Value(SharedJson json) {
    if (json)
        data_ = std::move(json);
}

Value::Value(Json json) : data_(std::make_shared<Json>(std::move(json))) {}

// The reference is weak and doesn't keep the element alive, so readers of element() must allow for
// null.
Value::Value(platform::display::DisplayObject* element) {
    if (element)
        data_ = platform::WeakRef<platform::display::DisplayObject>(element);
}

// Only the node handle is stored. The tree belongs to its pugi document, which must outlive this
// value.
Value Value::node(pugi::xml_node node) {
    if (!node)
        return {};
    return object(std::make_shared<pugi::xml_node>(node));
}

// Any other kind gives the empty pugi node, whose queries return empty results.
pugi::xml_node Value::xmlNode() const {
    auto node = object<pugi::xml_node>();
    return node ? *node : pugi::xml_node();
}

bool Value::toBool() const {
    switch (kind()) {
        case Kind::Null:
            return false;
        case Kind::Bool:
            return std::get<bool>(data_);
        case Kind::Integer:
            return std::get<std::int64_t>(data_) != 0;
        case Kind::Double: {
            double d = std::get<double>(data_);
            // NaN compares unequal to 0, so it needs its own test to count as false.
            return d != 0 && !std::isnan(d);
        }
        case Kind::Text:
            // Only empty text is false; "0" and "false" are both true.
            return !std::get<std::string>(data_).empty();
        case Kind::Json: {
            const Json& json = *std::get<SharedJson>(data_);
            if (json.is_null())
                return false;
            if (json.is_boolean())
                return json.get<bool>();
            if (json.is_number()) {
                double d = json.get<double>();
                return d != 0 && !std::isnan(d);
            }
            if (json.is_string())
                return !json.get_ref<const std::string&>().empty();
            // Arrays and objects are true even when they are empty.
            return true;
        }
        case Kind::Element:
            return element() != nullptr;
        case Kind::Object:
            return true;
    }
    return false;
}

double Value::toNumber() const {
    switch (kind()) {
        case Kind::Null:
            return 0;
        case Kind::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Kind::Integer:
            return double(std::get<std::int64_t>(data_));
        case Kind::Double:
            return std::get<double>(data_);
        case Kind::Text:
            return parseNumber(std::get<std::string>(data_));
        case Kind::Json:
            return jsonNumber(*std::get<SharedJson>(data_));
        case Kind::Element:
        case Kind::Object:
            break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

std::int64_t Value::toInt() const {
    // Integers, plain or JSON, bypass the double, which is exact only up to 2^53: 9007199254740993
    // would come back as 9007199254740992.
    if (kind() == Kind::Integer)
        return std::get<std::int64_t>(data_);
    if (kind() == Kind::Json) {
        const Json& json = *std::get<SharedJson>(data_);
        if (json.is_number_integer())
            return json.get<std::int64_t>();
    }
    double d = toNumber();
    if (std::isnan(d))
        return 0;
    // Casting a double beyond the 64-bit range is undefined, so values are clamped just inside
    // 2^63 (about 9.22e18), infinities included. The final cast cuts toward zero: -2.7 gives -2.
    if (d >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(d);
}

std::string Value::toText() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Bool:
            return std::get<bool>(data_) ? "true" : "false";
        case Kind::Integer:
            return std::to_string(std::get<std::int64_t>(data_));
        case Kind::Double:
            return formatNumber(std::get<double>(data_));
        case Kind::Text:
            return std::get<std::string>(data_);
        case Kind::Json: {
            const Json& json = *std::get<SharedJson>(data_);
            // A JSON string comes out bare, where dump would add quotes and escapes.
            if (json.is_string())
                return json.get<std::string>();
            return json.dump();
        }
        case Kind::Element: {
            auto* e = element();
            return e ? e->name() : std::string();
        }
        case Kind::Object:
            return "[object]";
    }
    return {};
}

std::string Value::describe() const {
    // Tells null from empty text, which toText renders alike.
    return isNull() ? std::string("null") : toText();
}

Value::Json Value::toJson() const {
    switch (kind()) {
        case Kind::Bool:
            return std::get<bool>(data_);
        case Kind::Integer:
            return std::get<std::int64_t>(data_);
        case Kind::Double:
            return std::get<double>(data_);
        case Kind::Text:
            return std::get<std::string>(data_);
        case Kind::Json:
            // Copies the whole document, whereas json() shares it.
            return *std::get<SharedJson>(data_);
        default:
            return nullptr;
    }
}

Value::SharedJson Value::json() const {
    auto* json = std::get_if<SharedJson>(&data_);
    return json ? *json : nullptr;
}

// Kinds must match first, so Integer 1 and Double 1.0 are unequal. JSON compares by content, and
// two elements that are both gone are equal.
bool operator==(const Value& a, const Value& b) {
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
        case Value::Kind::Null:
            return true;
        case Value::Kind::Json:
            return *std::get<Value::SharedJson>(a.data_) == *std::get<Value::SharedJson>(b.data_);
        case Value::Kind::Element:
            return a.element() == b.element();
        case Value::Kind::Object:
            return std::get<Value::SharedObject>(a.data_).pointer ==
                   std::get<Value::SharedObject>(b.data_).pointer;
        case Value::Kind::Bool:
            return std::get<bool>(a.data_) == std::get<bool>(b.data_);
        case Value::Kind::Integer:
            return std::get<std::int64_t>(a.data_) == std::get<std::int64_t>(b.data_);
        case Value::Kind::Double:
            return std::get<double>(a.data_) == std::get<double>(b.data_);
        case Value::Kind::Text:
            return std::get<std::string>(a.data_) == std::get<std::string>(b.data_);
    }
    return false;
}

// Stricter than ==: JSON must be the same shared document, and an element that is gone is not even
// the same as itself.
bool Value::sameAs(const Value& other) const {
    if (kind() != other.kind())
        return false;
    switch (kind()) {
        case Kind::Json:
            return std::get<SharedJson>(data_) == std::get<SharedJson>(other.data_);
        case Kind::Element: {
            auto* mine = element();
            return mine != nullptr && mine == other.element();
        }
        default:
            return *this == other;  // objects compare by identity already; scalars are their value
    }
}

// The whole text must be a number: " 12 " gives 12, "12px" gives NaN, and blank text gives 0.
double Value::parseNumber(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    if (begin == end)
        return 0;
    std::string_view body = text.substr(begin, end - begin);
    // from_chars refuses a leading "+", which a shift such as "50%+480" carries.
    bool negative = false;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // Keeps out a second sign, as in "--5", and the words "inf" and "nan", which from_chars would
    // accept.
    if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.'))
        return std::numeric_limits<double>::quiet_NaN();
    double result = 0;
    auto [ptr, ec] =
        std::from_chars(body.data(), body.data() + body.size(), result, std::chars_format::general);
    // from_chars leaves the result untouched here, so it is set by hand: "-1e999" ends as minus
    // infinity once the sign is applied.
    if (ec == std::errc::result_out_of_range) {
        result = std::numeric_limits<double>::infinity();
    } else if (ec != std::errc() || ptr != body.data() + body.size()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return negative ? -result : result;
}

std::string Value::formatNumber(double d) {
    if (std::isnan(d))
        return "NaN";
    // These words don't survive a round trip: parseNumber turns them into NaN.
    if (std::isinf(d))
        return d > 0 ? "Infinity" : "-Infinity";
    // Also catches negative zero, which to_chars would write as "-0".
    if (d == 0)
        return "0";
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 stays "0.1".
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    if (ec != std::errc())
        return std::to_string(d);
    return std::string(buffer, ptr);
}

}  // namespace orvex::core
