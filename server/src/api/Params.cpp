/*
 * Reads typed values out of one JSON object. The getters go through find, which treats a missing
 * key and a null alike, and then convert strictly: a value that doesn't fit completely throws
 * BadRequest instead of being rounded or cut. toInteger and toNumber hold the conversion rules, so
 * single values, lists and pairs accept the same spellings of a number.
 */
#include "api/Params.h"

#include <charconv>
#include <cmath>

#include "api/BadRequest.h"

namespace server::api {

namespace {

constexpr const char* BAD_PARAMETER = "请求参数错误";

std::optional<std::int64_t> toInteger(const nlohmann::ordered_json& value) {
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        double number = value.get<double>();
        // A float passes if it is whole: 12.0 gives 12, 12.5 gives nothing. The bound is below
        // 2^53, up to which a double holds each integer exactly, and it keeps the cast within the
        // range of int64.
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e15) {
            return static_cast<std::int64_t>(number);
        }
        return std::nullopt;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        std::int64_t number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Parsing must reach the end of the text, so "12a" and "12.0" are rejected. from_chars
        // skips no leading spaces and takes no plus sign, so " 12" and "+12" fail too.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
            return number;
        }
    }
    return std::nullopt;
}

std::optional<double> toNumber(const nlohmann::ordered_json& value) {
    if (value.is_number()) {
        double number = value.get<double>();
        return std::isfinite(number) ? std::optional(number) : std::nullopt;
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        double number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // from_chars also reads "inf" and "nan" as numbers, which is why the result must be
        // checked for being finite.
        if (error == std::errc() && end == text.data() + text.size() && !text.empty() &&
            std::isfinite(number)) {
            return number;
        }
    }
    return std::nullopt;
}

}  // namespace

Params::Params(nlohmann::ordered_json values) : values_(std::move(values)) {}

const nlohmann::ordered_json* Params::find(std::string_view key) const {
    if (!values_.is_object()) {
        return nullptr;
    }
    auto found = values_.find(key);
    // The pointer leads into values_, so it is valid no longer than this object.
    return found == values_.end() || found->is_null() ? nullptr : &*found;
}

bool Params::has(std::string_view key) const {
    return find(key) != nullptr;
}

std::int64_t Params::integer(std::string_view key) const {
    const auto* value = find(key);
    std::optional<std::int64_t> number = value ? toInteger(*value) : std::nullopt;
    if (!number) {
        throw BadRequest(BAD_PARAMETER);
    }
    return *number;
}

std::int64_t Params::integerOr(std::string_view key, std::int64_t fallback) const {
    // The fallback stands in for a missing or null value, not for a bad one: "abc" still throws.
    return has(key) ? integer(key) : fallback;
}

std::string Params::text(std::string_view key) const {
    const auto* value = find(key);
    if (value == nullptr || !value->is_string()) {
        throw BadRequest(BAD_PARAMETER);
    }
    return value->get<std::string>();
}

double Params::number(std::string_view key) const {
    const auto* value = find(key);
    std::optional<double> number = value ? toNumber(*value) : std::nullopt;
    if (!number) {
        throw BadRequest(BAD_PARAMETER);
    }
    return *number;
}

std::vector<std::array<double, 2>> Params::numberPairs(std::string_view key) const {
    const auto* value = find(key);
    if (value == nullptr || !value->is_array()) {
        throw BadRequest(BAD_PARAMETER);
    }
    std::vector<std::array<double, 2>> pairs;
    for (const auto& item : *value) {
        // The size is checked before either element is read, and the second is converted only if
        // the first succeeded. One bad pair rejects the whole list, while an empty list gives no
        // pairs.
        std::optional<double> first = item.is_array() && item.size() == 2 ? toNumber(item[0]) : std::nullopt;
        std::optional<double> second = first ? toNumber(item[1]) : std::nullopt;
        if (!second) {
            throw BadRequest(BAD_PARAMETER);
        }
        pairs.push_back({*first, *second});
    }
    return pairs;
}

std::vector<std::int64_t> Params::integers(std::string_view key) const {
    const auto* value = find(key);
    if (value == nullptr) {
        throw BadRequest(BAD_PARAMETER);
    }
    std::vector<std::int64_t> numbers;
    auto add = [&numbers](const nlohmann::ordered_json& item) {
        auto number = toInteger(item);
        if (!number) {
            throw BadRequest(BAD_PARAMETER);
        }
        numbers.push_back(*number);
    };
    if (value->is_array()) {
        for (const auto& item : *value) {
            add(item);
        }
    } else if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        std::size_t start = 0;
        // The <= lets a trailing comma yield one more, empty part: for "3," start becomes 2, the
        // size of the text, and the empty part is rejected. "3,5" gives 3, then 5, and leaves at
        // the break. An empty text is rejected in the same way.
        while (start <= text.size()) {
            std::size_t comma = text.find(',', start);
            std::string part =
                text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // Wrapped as a JSON text so that each part passes through the same toInteger rules as
            // an array item.
            add(nlohmann::ordered_json(part));
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    } else {
        add(*value);
    }
    return numbers;
}

}  // namespace server::api
