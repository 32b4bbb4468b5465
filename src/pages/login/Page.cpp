/*
 * Turns the two buttons into a page change and a login attempt. A login click reads both inputs,
 * lets validate look for a reason to refuse, and gives submit that reason along with the values.
 */
#include "pages/login/Page.h"

#include <utility>

#include "common/popup/TextLibrary.h"
#include "orvex/events/ButtonEventType.h"
#include "pages/signup/Page.h"

namespace pages::login {

using common::popup::TextLibrary;
using orvex::events::ButtonEventType;

Page::Page() : CredentialForm(PROVIDER) {
    attachEvent(ButtonEventType::CLICK, this, &Page::signup, "signup");
    attachEvent(ButtonEventType::CLICK, this, &Page::login, "login");
}

std::optional<std::string_view> Page::validate(const std::string& name, const std::string& password) {
    // With both inputs empty, only the name is reported. Nothing is trimmed here, so a single
    // space passes.
    if (name.empty())
        return TextLibrary::NO_USER_NAME;
    if (password.empty())
        return TextLibrary::NO_USER_PASSWORD;
    return std::nullopt;
}

void Page::signup(orvex::events::OVEvent&) {
    goTo(signup::Page::TEMPLATE, -1);
}

void Page::login(orvex::events::OVEvent&) {
    const std::string name = inputText("name");
    std::string password = inputText("password");
    const auto refused = validate(name, password);
    // The password is moved away here, so validate must have read it before.
    submit(refused, name, std::move(password));
}

}  // namespace pages::login
