#pragma once
// Top level of a server request: one call of one provider. Reads the answer envelope
// and ends every transfer in the same order:
//
//   1. leave the in-flight list (JSONLoader)
//   2. empty body ................ inputError NULL_DATA
//      not JSON / not an object .. inputError INVALID_JSON / NOT_AN_OBJECT
//      State 2 ................... inputError INCORRECT_STATE
//      any other State ........... adapterInputData(answer, receiver, false)
//      transport failure ......... inputError "#<id>，<text>"
//   3. State 1 only: store in the response cache (whatever the caller's caching flag)
//   4. destroy
//
// State is compared by value: 1, 1.0 and the text "1" are all success.

#include <optional>
#include <string>
#include <string_view>

#include "orvex/data/provider/JSON/JSONCache.h"

namespace orvex::data::provider::JSON {

class JSONService : public JSONCache {
public:
    // The codes and texts use the full-width comma U+FF0C, no blank on either side.
    static constexpr std::string_view NULL_DATA = "#-1，Null data was received.";
    static constexpr std::string_view INCORRECT_STATE = "#-2，data state is Incorrectly.";
    static constexpr std::string_view INVALID_JSON = "#-3，Invalid JSON data was received.";
    static constexpr std::string_view NOT_AN_OBJECT = "#-4，The data received is not a JSON object.";

    // "#" + id + "，" + text.
    static std::string failureText(int id, const std::string& text);
    // The numeric value of the answer's State (a number, or a text that reads as one).
    static std::optional<double> stateOf(const nlohmann::ordered_json& answer);

    // Starts the server call at once; the answer arrives later. `caching` only said
    // whether the cache was looked up first; every State 1 answer is stored.
    void loadFromServer(const std::string& parameterText, DataProvider* provider,
                        const std::string& type = "POST", Receiver receiver = {},
                        [[maybe_unused]] bool caching = true);

    const std::string& parameter() const { return parameter_; }

protected:
    void onAnswer(platform::net::JsonBody body) override;
    // A body read here, on the calling thread (tools that hand the service a text).
    void onAnswer(std::string_view body) { onAnswer(platform::net::readJsonBody(body)); }
    void onFailure(const platform::net::HttpFailure& failure) override;

private:
    void fail(const std::string& text);
};

}  // namespace orvex::data::provider::JSON
