#pragma once
// The sign-up page (template signup.Page): a user name and the password twice.
//
//   "goBack" ..... back to the page the user came from ("pag3")
//   "signup" ..... the first failing check, as a popup, in this order:
//                    empty name "请填写名称"; a blank (U+0020) or an ideographic blank
//                    (U+3000) in the name "无效用户名"; empty password "请填写密码"; a
//                    blank in the password "无效密码"; the two passwords differ
//                    "两次输入的密码不相同";
//                  then "signup" with UserName and Password, to this page alone, never
//                  from the response cache
//   answer ....... State 1: logon; any other State: the answer's Message as a popup

#include <optional>
#include <string>
#include <string_view>

#include "pages/login/CredentialForm.h"

namespace pages::signup {

class Page : public login::CredentialForm {
public:
    static constexpr const char* TEMPLATE = "signup.Page";
    static constexpr const char* PROVIDER = "signup";

    Page();

    static std::optional<std::string_view> validate(const std::string& name, const std::string& password,
                                                    const std::string& repeated);
    // Whether the text holds a blank or an ideographic blank.
    static bool hasBlank(std::string_view text);

private:
    void signup(orvex::events::OVEvent& event);
};

}  // namespace pages::signup
