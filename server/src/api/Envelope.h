/*
 * Declares the builders that turn a handler's data or an error text into the finished answer
 * string.
 */
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace server::api {

// The answer of every method: {"State": 1|0|2, "Data": ..., "Message": "..."}.
class Envelope {
public:
    static constexpr int SUCCESS = 1;
    // The dispatcher uses this for a Refusal and for an unknown method.
    static constexpr int REFUSED = 0;
    // Used for malformed requests and for unexpected exceptions.
    static constexpr int FAILED = 2;

    static std::string success(nlohmann::ordered_json data);
    static std::string refused(std::string_view message);
    static std::string failed(std::string_view message);

private:
    static std::string make(int state, nlohmann::ordered_json data, std::string_view message);
};

}  // namespace server::api
