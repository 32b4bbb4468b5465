#pragma once

#include <stdexcept>
#include <string>

namespace server::util {

// A request the server understood and declines. The text is shown to the pupil as it stands, so it
// is written for them (in Chinese) and never carries internal details.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace server::util
