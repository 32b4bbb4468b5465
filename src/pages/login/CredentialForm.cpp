/*
 * Carries a typed name and password to one provider and logs the user on when the answer is
 * accepted. The derived page runs its own checks and passes the outcome to submit(); the reply
 * comes back through answered().
 */
#include "pages/login/CredentialForm.h"

#include <utility>

#include "events/PageEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/ui/elements/text/Text.h"
#include "pages/login/AnswerReader.h"

namespace pages::login {

CredentialForm::CredentialForm(std::string provider) : provider_(std::move(provider)) {
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &CredentialForm::goBack, "goBack");
    // The parameter has been moved from by now; only the member still holds the name.
    bindDataInput(provider_, [this](const auto& answer, const std::string&) { answered(answer); });
}

std::string CredentialForm::inputText(const char* name) const {
    auto* input = dynamic_cast<orvex::ui::elements::text::Text*>(findChildDeeply(name));
    return input ? input->getText() : std::string();
}

void CredentialForm::goBack(orvex::events::OVEvent&) {
    sendEvent(events::PageEventType::GO_BACK_TO_PAGE, true);
}

void CredentialForm::submit(std::optional<std::string_view> refused, const std::string& name,
                            std::string password) {
    // Presence alone decides: even an empty message counts as a refusal, and nothing is sent.
    if (refused) {
        prompt(*refused);
        return;
    }
    sendCredentials(provider_, name, std::move(password));
}

void CredentialForm::answered(const orvex::ui::elements::element::DataBinding::Answer& answer) {
    // The answer is dereferenced below only after accepted() has agreed to it.
    if (!accepted(answer))
        return;
    setPassword(inputText("password"));
    logon(AnswerReader::data(*answer));
}

}  // namespace pages::login
