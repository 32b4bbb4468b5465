#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server::auth {

// What a user name and a password may be: 1 to 16 characters, no blank (ordinary or ideographic)
// and no control character. The refusal texts are those the application shows.
class AccountRules {
public:
    static constexpr std::size_t LONGEST = 16;

    // The refusal text, or nothing when the value is acceptable.
    static std::optional<std::string> checkName(std::string_view name);
    static std::optional<std::string> checkPassword(std::string_view password);
    // True when a login with these values could possibly succeed.
    static bool couldExist(std::string_view name, std::string_view password);
};

}  // namespace server::auth
