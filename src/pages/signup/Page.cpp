/*
 * Checks the sign-up fields in the page and passes the outcome to the inherited submit. The click
 * handler reads the three inputs, validate returns the first refusal or nullopt, and submit
 * receives that result in either case.
 */
#include "pages/signup/Page.h"

#include <utility>

#include "common/popup/TextLibrary.h"
#include "orvex/events/ButtonEventType.h"

namespace pages::signup {

using common::popup::TextLibrary;
using orvex::events::ButtonEventType;

namespace {

constexpr std::string_view BLANK = " ";
constexpr std::string_view IDEOGRAPHIC_BLANK = "\xE3\x80\x80";  // U+3000

}  // namespace

Page::Page() : CredentialForm(PROVIDER) {
    attachEvent(ButtonEventType::CLICK, this, &Page::signup, "signup");
}

bool Page::hasBlank(std::string_view text) {
    // The search works on bytes. In UTF-8 text the three bytes of U+3000 can match only that whole
    // character, never parts of two neighbours.
    return text.find(BLANK) != std::string_view::npos ||
           text.find(IDEOGRAPHIC_BLANK) != std::string_view::npos;
}

std::optional<std::string_view> Page::validate(const std::string& name, const std::string& password,
                                               const std::string& repeated) {
    // The empty tests are needed because hasBlank is false for empty text.
    if (name.empty())
        return TextLibrary::NO_USER_NAME;
    if (hasBlank(name))
        return TextLibrary::INVALID_USER_NAME;
    if (password.empty())
        return TextLibrary::NO_USER_PASSWORD;
    if (hasBlank(password))
        return TextLibrary::INVALID_USER_PASSWORD;
    if (password != repeated)
        return TextLibrary::INVALID_USER_PASSED;
    return std::nullopt;
}

void Page::signup(orvex::events::OVEvent&) {
    const std::string name = inputText("name");
    std::string password = inputText("password");
    const auto refused = validate(name, password, inputText("password2"));
    // The password is moved only here, after validate has finished reading it.
    submit(refused, name, std::move(password));
}

}  // namespace pages::signup
