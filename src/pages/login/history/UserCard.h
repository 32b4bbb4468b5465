#pragma once
// A user card of the quick-login history (template login.history.User): created with
// the user's ID (`id`) and name (`name`, which names the card), never a password. Its
// label "user" shows the name; a click of its button sends "lgn1" with the name and the
// ID; it can be dragged onto the delete button (Dragger, Delete).

#include <string>

#include "pages/login/history/Dragger.h"

namespace pages::login::history {

class UserCard : public Dragger {
public:
    static constexpr const char* LABEL = "user";

    UserCard();

    int userID() const { return userID_; }

    // Takes the card's user out of the login history (with the remembered password)
    // and saves the history.
    void deleteFromTable();

private:
    void applyId(const std::string& value);
    void childrenCreated(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);

    int userID_ = 0;
};

}  // namespace pages::login::history
