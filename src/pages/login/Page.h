#pragma once
// The login page (template login.Page): a user name, a password and the login button,
// with a way back and a way to the sign-up page.
//
//   "goBack" ..... back to the page the user came from ("pag3")
//   "signup" ..... the sign-up page, sliding in from the left
//   "login" ...... an empty name: "请填写名称"; else an empty password: "请填写密码";
//                  else "studentLogin" with UserName and Password, to this page alone,
//                  never from the response cache
//   answer ....... State 1: logon (the token is in place already, LoginDataProvider);
//                  any other State: the answer's Message as a popup, inputs untouched

#include <optional>
#include <string>
#include <string_view>

#include "pages/login/CredentialForm.h"

namespace pages::login {

class Page : public CredentialForm {
public:
    static constexpr const char* TEMPLATE = "login.Page";
    static constexpr const char* PROVIDER = "studentLogin";

    Page();

    // The message that refuses these inputs, in the order they are checked; none when
    // the login may be sent.
    static std::optional<std::string_view> validate(const std::string& name, const std::string& password);

private:
    void signup(orvex::events::OVEvent& event);
    void login(orvex::events::OVEvent& event);
};

}  // namespace pages::login
