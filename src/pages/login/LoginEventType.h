#pragma once

#include <string_view>

namespace pages::login {

// Events of the quick-login history; all sent bubbling.
class LoginEventType {
public:
    // From a user card whose button was clicked: dataA the user name, dataB the user's ID.
    static constexpr std::string_view QUICK_LOGIN = "lgn1";
    // From a card whose drag ended (the card is the event's origin).
    static constexpr std::string_view DELETE_HISTORY = "lgn2";
    // From the delete button after it removed a card.
    static constexpr std::string_view HISTORY_DELETED = "lgn3";
};

}  // namespace pages::login
