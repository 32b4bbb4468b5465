#pragma once
// The common base of the login, signup and quick-login pages: what follows a successful
// answer.
//
//   setPassword ... keeps the password of the attempt in progress (passwordStr)
//   sendCredentials keeps the password and calls the provider with UserName and
//                   Password, to this page alone, never from the response cache
//   logon (Data) .. records the user in the login history with that password, saves the
//                   history, sets the home page's course toggle ("cfg" userChecked) and
//                   goes on ("pag2", direction 1) to the history's go-to page
//
// NOTE: the kept password is dropped as soon as logon has handed it to the history (and
// when the page goes); it is never shown, traced or written anywhere but the platform's
// credential store.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orvex/ui/elements/element/Element.h"

namespace pages::login {

class LoginChecker : public orvex::ui::elements::element::Element {
public:
    void setPassword(const std::string& password);
    bool hasPassword() const { return !passwordStr_.empty(); }

    // `data` is the Data object of a successful login or signup answer.
    void logon(const nlohmann::ordered_json& data);

protected:
    LoginChecker();

    // A one-line message at the bottom of the screen.
    static void prompt(std::string_view text);
    // True for an answer with State 1; a refusal's Message is shown as a popup.
    static bool accepted(const orvex::ui::elements::element::DataBinding::Answer& answer);
    // "pag2" to the template, bubbling.
    void goTo(std::string_view templateName, int direction);
    void sendCredentials(const std::string& provider, const std::string& name, std::string password);

private:
    void forgetPassword(orvex::events::OVEvent& event);
    void clearPassword();

    std::string passwordStr_;
};

}  // namespace pages::login
