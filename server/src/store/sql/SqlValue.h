#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace server::store::sql {

// One statement parameter, bound by the database's own means (never spliced into the SQL):
// NULL, a whole number, a real or a text.
struct SqlValue {
    std::variant<std::monostate, std::int64_t, double, std::string> value;

    // The values for ?1, ?2, ... in order; an empty optional is NULL.
    template <typename... Values>
    static std::vector<SqlValue> list(const Values&... values) {
        return std::vector<SqlValue>{of(values)...};
    }

    static SqlValue of(std::string_view text) { return {std::string(text)}; }
    static SqlValue of(const std::string& text) { return {text}; }
    static SqlValue of(const char* text) { return {std::string(text)}; }
    static SqlValue of(double number) { return {number}; }
    template <typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
    static SqlValue of(Integer number) {
        return {static_cast<std::int64_t>(number)};
    }
    template <typename T>
    static SqlValue of(const std::optional<T>& maybe) {
        return maybe ? of(*maybe) : SqlValue{};
    }
};

using SqlValues = std::vector<SqlValue>;

}  // namespace server::store::sql
