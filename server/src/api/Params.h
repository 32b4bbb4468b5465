#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace server::api {

// The parameters of one call: the JSON body of a POST, the query of a GET. Numbers may come as JSON
// numbers or as decimal texts (a query has nothing else). Missing or mistyped required values throw
// BadRequest.
class Params {
public:
    explicit Params(nlohmann::ordered_json values);

    bool has(std::string_view key) const;
    std::int64_t integer(std::string_view key) const;
    std::int64_t integerOr(std::string_view key, std::int64_t fallback) const;
    std::string text(std::string_view key) const;
    // A number with or without a fraction.
    double number(std::string_view key) const;
    // A list of two-number lists ([[0, 12.5], [20, 31]]).
    std::vector<std::array<double, 2>> numberPairs(std::string_view key) const;
    // One identifier, a list of them, or a comma-separated text of them.
    std::vector<std::int64_t> integers(std::string_view key) const;

private:
    const nlohmann::ordered_json* find(std::string_view key) const;

    nlohmann::ordered_json values_;
};

}  // namespace server::api
