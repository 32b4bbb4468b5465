#pragma once
// One entry of the response cache "jos": the whole answer of one server call, keyed by
// (token, method, parameter) compared as exact texts. Its lifetime counts from its
// creation; replacing its answer does not renew it.
// NOTE: token is the login's Authorization value: it is never serialised.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orvex/data/cache/CacheRecord.h"

namespace orvex::data::provider::data {

class JSONData : public cache::CacheRecord<JSONData> {
public:
    static constexpr std::string_view ALIAS = "orvex.data.provider.data::JSONData";
    static constexpr std::int32_t LIFETIME_MS = 1200000;

    std::string token;
    std::string method;
    std::string parameter;
    std::shared_ptr<const nlohmann::ordered_json> data;
    // Milliseconds since the process started (the loop's clock), at creation.
    std::int32_t time = 0;

    JSONData();

    void load(std::string tokenText, std::string methodPath, std::string parameterText,
              std::shared_ptr<const nlohmann::ordered_json> answer);
    // More than LIFETIME_MS since `time`.
    bool isTimeOut() const;
    bool compare(const std::string& tokenText, const std::string& methodPath,
                 const std::string& parameterText) const;

    void fields(cache::RecordFields& fields) override;
    void destroy() override;

    // The clock records are timed by: the current loop's, 0 without a loop.
    static std::int32_t now();
};

}  // namespace orvex::data::provider::data
