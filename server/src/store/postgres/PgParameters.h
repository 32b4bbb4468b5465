#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "store/sql/SqlValue.h"

namespace server::store::postgres {

// Statement parameters in PostgreSQL's text format: $1, $2, ... in the order given; an empty
// optional is NULL. Values are always bound, never spliced into the SQL.
class PgParameters {
public:
    template <typename... Values>
    static PgParameters of(const Values&... values) {
        PgParameters parameters;
        (parameters.add(values), ...);
        return parameters;
    }

    // The store's values in text form.
    static PgParameters ofValues(const sql::SqlValues& values) {
        PgParameters parameters;
        for (const sql::SqlValue& value : values) {
            std::visit(
                [&parameters](const auto& held) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(held)>, std::monostate>) {
                        parameters.values_.emplace_back(std::nullopt);
                    } else {
                        parameters.add(held);
                    }
                },
                value.value);
        }
        return parameters;
    }

    // Values already in text form (NULL where empty), e.g. a row copied from another database.
    static PgParameters ofTexts(std::vector<std::optional<std::string>> texts) {
        PgParameters parameters;
        parameters.values_ = std::move(texts);
        return parameters;
    }

    const std::vector<std::optional<std::string>>& values() const { return values_; }

private:
    void add(std::string_view text) { values_.emplace_back(std::string(text)); }
    void add(const std::string& text) { values_.emplace_back(text); }
    void add(const char* text) { values_.emplace_back(std::string(text)); }
    void add(double value) {
        // Shortest text that reads back as the same double.
        char buffer[32];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        values_.emplace_back(std::string(buffer, error == std::errc{} ? end : buffer));
    }
    template <typename Integer, typename = std::enable_if_t<std::is_integral_v<Integer>>>
    void add(Integer value) {
        if constexpr (std::is_same_v<Integer, bool>) {
            values_.emplace_back(value ? "1" : "0");
        } else {
            values_.emplace_back(std::to_string(value));
        }
    }
    template <typename T>
    void add(const std::optional<T>& value) {
        if (value) {
            add(*value);
        } else {
            values_.emplace_back(std::nullopt);
        }
    }

    std::vector<std::optional<std::string>> values_;
};

}  // namespace server::store::postgres
