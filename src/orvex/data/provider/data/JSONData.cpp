/*
 * Holds one cached answer under its three-text key, tells whether it is still fresh and lists its
 * fields for serialising. Construction stamps the record, load() fills in key and answer without
 * touching the stamp, and destroy() drops the parameter and the answer but leaves token and
 * method.
 */
#include "orvex/data/provider/data/JSONData.h"

#include <utility>

#include "orvex/data/cache/RecordFields.h"
#include "platform/loop/Loop.h"

namespace orvex::data::provider::data {

JSONData::JSONData() : time(now()) {}

void JSONData::load(std::string tokenText, std::string methodPath, std::string parameterText,
                    std::shared_ptr<const nlohmann::ordered_json> answer) {
    token = std::move(tokenText);
    method = std::move(methodPath);
    parameter = std::move(parameterText);
    data = std::move(answer);
}

bool JSONData::isTimeOut() const {
    // Widening both stamps to 64 bits keeps the subtraction from overflowing. An age of exactly
    // 1200000 ms is still fresh, 1200001 ms is not.
    return static_cast<std::int64_t>(now()) - static_cast<std::int64_t>(time) > LIFETIME_MS;
}

bool JSONData::compare(const std::string& tokenText, const std::string& methodPath,
                       const std::string& parameterText) const {
    return token == tokenText && method == methodPath && parameter == parameterText;
}

void JSONData::fields(cache::RecordFields& fields) {
    CacheData::fields(fields);
    // NOTE: the token is a credential and stays out of every serialised form.
    fields.field("method", method);
    fields.field("parameter", parameter);
    fields.field("data", data);
    int stamp = time;
    fields.field("time", stamp);
    time = stamp;
}

void JSONData::destroy() {
    parameter.clear();
    data.reset();
}

std::int32_t JSONData::now() {
    const platform::Loop* loop = platform::Loop::current();
    return loop == nullptr ? 0 : static_cast<std::int32_t>(loop->now());
}

}  // namespace orvex::data::provider::data
