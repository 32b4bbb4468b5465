#pragma once
// What the login and sign-up pages share: a user name and a password typed into the
// inputs "name" and "password", a back button "goBack", and one provider that gets
// them and answers the page alone.
//
//   "goBack" ..... back to the page the user came from ("pag3")
//   submit ....... the first failed check of the page as a popup; else UserName and
//                  Password to the provider, never from the response cache
//   answer ....... State 1: the password input's text is kept and logon runs; any
//                  other State: the answer's Message as a popup, inputs untouched

#include <optional>
#include <string>
#include <string_view>

#include "pages/login/LoginChecker.h"

namespace pages::login {

class CredentialForm : public LoginChecker {
protected:
    explicit CredentialForm(std::string provider);

    // The input's text ("" while it shows its hint, or when there is no such input).
    std::string inputText(const char* name) const;
    // `refused`: the message of the page's first failed check, none when all passed.
    void submit(std::optional<std::string_view> refused, const std::string& name, std::string password);

private:
    void goBack(orvex::events::OVEvent& event);
    void answered(const orvex::ui::elements::element::DataBinding::Answer& answer);

    std::string provider_;
};

}  // namespace pages::login
