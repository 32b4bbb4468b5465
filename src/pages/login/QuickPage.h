#pragma once
// The quick-login page (template login.QuicklyPage): a card for each of the latest users
// of the login history, an add card and the delete button.
//
//   "goBack" ..... the guest home page, forward ("pag2" parlour.Page, 1), always
//   "signup" ..... the sign-up page, from the left
//   "login" ...... (the add card) the login page, from the left
//   "lgn1" ....... a user card was tapped: its remembered password goes to
//                  "studentLogin" with the card's user name (to this page alone, never
//                  from the response cache). A user whose password is not remembered
//                  (the credential store was unavailable, or has lost it) gets the
//                  login page instead of a call with an empty password.
//   answer ....... State 1: logon; any other State: the answer's Message as a popup
//
// The buttons are told apart by the name each click carries, not by looking names up:
// the cards are named after their users, and a user may be called "login".

#include <string>

#include "pages/login/LoginChecker.h"

namespace pages::login {

class QuickPage : public LoginChecker {
public:
    static constexpr const char* TEMPLATE = "login.QuicklyPage";
    static constexpr const char* PROVIDER = "studentLogin";

    QuickPage();

private:
    void clicked(orvex::events::OVEvent& event);
    void quickLogin(orvex::events::OVEvent& event);
    void answered(const orvex::ui::elements::element::DataBinding::Answer& answer);
};

}  // namespace pages::login
