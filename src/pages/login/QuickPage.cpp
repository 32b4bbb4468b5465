/*
 * Logs a returning user in from a history card. The card's event brings the user name and ID, the
 * ID finds the remembered password in LogTable, and the answer to the resulting call comes back
 * through answered, which ends in logon.
 */
#include "pages/login/QuickPage.h"

#include "orvex/events/ButtonEventType.h"
#include "orvex/events/EventTarget.h"
#include "pages/login/AnswerReader.h"
#include "pages/login/LoginEventType.h"
#include "pages/login/Page.h"
#include "pages/login/data/LogTable.h"
#include "pages/parlour/Page.h"
#include "pages/signup/Page.h"

namespace pages::login {

QuickPage::QuickPage() {
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &QuickPage::clicked);
    // Attached to the stage because the event starts at a card and bubbles up to there.
    attachEvent(LoginEventType::QUICK_LOGIN, this, &QuickPage::quickLogin, orvex::events::EventTarget::STAGE);
    bindDataInput(PROVIDER, [this](const auto& answer, const std::string&) { answered(answer); });
}

void QuickPage::clicked(orvex::events::OVEvent& event) {
    const std::string button = event.dataA.toText();
    if (button == "goBack")
        goTo(parlour::Page::TEMPLATE, 1);
    else if (button == "signup")
        goTo(signup::Page::TEMPLATE, -1);
    else if (button == "login")
        goTo(Page::TEMPLATE, -1);
}

void QuickPage::quickLogin(orvex::events::OVEvent& event) {
    const int userID = static_cast<int>(event.dataB.toInt());
    auto* table = data::LogTable::instance();
    auto password = table ? table->readPassword(userID) : std::nullopt;
    // A missing table, a missing password and an empty one all end here, so the dereference below
    // has a value.
    if (!password || password->empty()) {
        goTo(Page::TEMPLATE, -1);
        return;
    }
    sendCredentials(PROVIDER, event.dataA.toText(), std::move(*password));
}

void QuickPage::answered(const orvex::ui::elements::element::DataBinding::Answer& answer) {
    // accepted is false for an absent answer, so it must be asked before the answer is
    // dereferenced.
    if (accepted(answer))
        logon(AnswerReader::data(*answer));
}

}  // namespace pages::login
