#include "pages/login/Page.h"

#include "common/popup/TextLibrary.h"
#include "events/PageEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/ui/elements/text/Text.h"
#include "pages/login/AnswerReader.h"
#include "pages/signup/Page.h"

namespace pages::login {

using common::popup::TextLibrary;
using orvex::events::ButtonEventType;

Page::Page() {
    attachEvent(ButtonEventType::CLICK, this, &Page::goBack, "goBack");
    attachEvent(ButtonEventType::CLICK, this, &Page::signup, "signup");
    attachEvent(ButtonEventType::CLICK, this, &Page::login, "login");
    bindDataInput(PROVIDER, [this](const auto& answer, const std::string&) { answered(answer); });
}

std::optional<std::string_view> Page::validate(const std::string& name, const std::string& password) {
    if (name.empty())
        return TextLibrary::NO_USER_NAME;
    if (password.empty())
        return TextLibrary::NO_USER_PASSWORD;
    return std::nullopt;
}

std::string Page::inputText(const char* name) const {
    auto* input = dynamic_cast<orvex::ui::elements::text::Text*>(findChildDeeply(name));
    return input ? input->getText() : std::string();
}

void Page::goBack(orvex::events::OVEvent&) {
    sendEvent(events::PageEventType::GO_BACK_TO_PAGE, true);
}

void Page::signup(orvex::events::OVEvent&) {
    goTo(signup::Page::TEMPLATE, -1);
}

void Page::login(orvex::events::OVEvent&) {
    const std::string name = inputText("name");
    std::string password = inputText("password");
    if (auto refused = validate(name, password)) {
        prompt(*refused);
        return;
    }
    setPassword(password);
    nlohmann::ordered_json parameter;
    parameter["UserName"] = name;
    parameter["Password"] = std::move(password);
    outputData(parameter, PROVIDER, false, false);
}

void Page::answered(const orvex::ui::elements::element::DataBinding::Answer& answer) {
    if (!answer)
        return;
    if (!AnswerReader::succeeded(*answer)) {
        prompt(AnswerReader::message(*answer));
        return;
    }
    setPassword(inputText("password"));
    logon(AnswerReader::data(*answer));
}

}  // namespace pages::login
