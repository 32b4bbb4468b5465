#include "pages/signup/Page.h"

#include "common/popup/TextLibrary.h"
#include "events/PageEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/ui/elements/text/Text.h"
#include "pages/login/AnswerReader.h"

namespace pages::signup {

using common::popup::TextLibrary;
using login::AnswerReader;
using orvex::events::ButtonEventType;

namespace {

constexpr std::string_view BLANK = " ";
constexpr std::string_view IDEOGRAPHIC_BLANK = "\xE3\x80\x80";  // U+3000

}  // namespace

Page::Page() {
    attachEvent(ButtonEventType::CLICK, this, &Page::goBack, "goBack");
    attachEvent(ButtonEventType::CLICK, this, &Page::signup, "signup");
    bindDataInput(PROVIDER, [this](const auto& answer, const std::string&) { answered(answer); });
}

bool Page::hasBlank(std::string_view text) {
    return text.find(BLANK) != std::string_view::npos ||
           text.find(IDEOGRAPHIC_BLANK) != std::string_view::npos;
}

std::optional<std::string_view> Page::validate(const std::string& name, const std::string& password,
                                               const std::string& repeated) {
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

std::string Page::inputText(const char* name) const {
    auto* input = dynamic_cast<orvex::ui::elements::text::Text*>(findChildDeeply(name));
    return input ? input->getText() : std::string();
}

void Page::goBack(orvex::events::OVEvent&) {
    sendEvent(events::PageEventType::GO_BACK_TO_PAGE, true);
}

void Page::signup(orvex::events::OVEvent&) {
    const std::string name = inputText("name");
    std::string password = inputText("password");
    if (auto refused = validate(name, password, inputText("password2"))) {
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

}  // namespace pages::signup
