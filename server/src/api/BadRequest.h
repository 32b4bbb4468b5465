#pragma once

#include <stdexcept>
#include <string>

namespace server::api {

// A request the server cannot make sense of (malformed JSON, a missing or mistyped parameter); it is
// answered with State 2, which the application treats as a failed call.
class BadRequest : public std::runtime_error {
public:
    explicit BadRequest(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace server::api
