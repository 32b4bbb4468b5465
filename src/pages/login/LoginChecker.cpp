/*
 * Carries a login attempt from the credentials to the next page. sendCredentials keeps the
 * password in passwordStr_ and sends it with the user name; logon then takes the user's fields
 * from the answer, joins them with the kept password and writes the history record. The password
 * has to be set before logon runs, because logon does not look for one in the answer.
 */
#include "pages/login/LoginChecker.h"

#include <algorithm>
#include <utility>

#include "app/data/ConfigTable.h"
#include "common/popup/Popup.h"
#include "events/PageEventType.h"
#include "orvex/data/cache/DataCache.h"
#include "pages/login/AnswerReader.h"
#include "pages/login/data/LogTable.h"

namespace pages::login {

LoginChecker::LoginChecker() {
    onDestroy(this, &LoginChecker::forgetPassword);
}

void LoginChecker::setPassword(const std::string& password) {
    // Assigning over the old text could leave the tail of a longer password in the buffer, so that
    // text is wiped first.
    clearPassword();
    passwordStr_ = password;
}

void LoginChecker::clearPassword() {
    // Overwrite before letting go, so the text does not linger in freed memory.
    std::fill(passwordStr_.begin(), passwordStr_.end(), '\0');
    passwordStr_.clear();
}

void LoginChecker::forgetPassword(orvex::events::OVEvent&) {
    clearPassword();
}

void LoginChecker::logon(const nlohmann::ordered_json& data) {
    auto* table = data::LogTable::instance();
    if (!table)
        return;
    table->userLogin(AnswerReader::intOf(data, "UserId"), AnswerReader::textOf(data, "UserName"),
                     passwordStr_, AnswerReader::intOf(data, "Sex"), AnswerReader::intOf(data, "SchoolsId"),
                     AnswerReader::intOf(data, "GradeId"), AnswerReader::textOf(data, "PhotoStr"),
                     AnswerReader::intOf(data, "IsDisabled"));
    // Has to follow userLogin, which would take an emptied passwordStr_ as no password and
    // remember nothing.
    clearPassword();
    // A failed save has written its own trace; the login stands for this run.
    (void)table->save();
    if (auto* config = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
            app::data::ConfigTable::NAME))
        config->getConfig()->userChecked = true;
    goTo(table->getgotopageTemplate(), 1);
}

void LoginChecker::sendCredentials(const std::string& provider, const std::string& name,
                                   std::string password) {
    // Copies the text, so moving the parameter into the request below leaves the kept password
    // intact.
    setPassword(password);
    nlohmann::ordered_json parameter;
    parameter["UserName"] = name;
    parameter["Password"] = std::move(password);
    outputData(parameter, provider, false, false);
}

bool LoginChecker::accepted(const orvex::ui::elements::element::DataBinding::Answer& answer) {
    // An absent answer is refused silently; the popup needs an answer to take its message from.
    if (!answer)
        return false;
    if (!AnswerReader::succeeded(*answer)) {
        prompt(AnswerReader::message(*answer));
        return false;
    }
    return true;
}

void LoginChecker::prompt(std::string_view text) {
    common::popup::Popup::pop(std::string(text));
}

void LoginChecker::goTo(std::string_view templateName, int direction) {
    sendEvent(events::PageEventType::GO_TO_PAGE, true, std::string(templateName), direction);
}

}  // namespace pages::login
