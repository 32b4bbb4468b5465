/*
 * Ties a history card to its user. The id property becomes userID_, which a click sends out with
 * the user name and which deleteFromTable uses to find the record.
 */
#include "pages/login/history/UserCard.h"

#include <cstdlib>

#include "orvex/events/ButtonEventType.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/login/LoginEventType.h"
#include "pages/login/data/LogTable.h"

namespace pages::login::history {

UserCard::UserCard() {
    signProperty("id", this, &UserCard::applyId);
    onAfterCreateChildren(this, &UserCard::childrenCreated);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &UserCard::clicked);
}

void UserCard::applyId(const std::string& value) {
    // Text that is not a number gives 0.
    userID_ = std::atoi(value.c_str());
}

void UserCard::childrenCreated(orvex::events::OVEvent&) {
    // Has to wait until the children exist, or the label would not be found.
    if (auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(findChild(LABEL)))
        label->setText(name());
}

void UserCard::clicked(orvex::events::OVEvent&) {
    // QuickPage reads the name from dataA and the ID from dataB, so this order matters.
    sendEvent(LoginEventType::QUICK_LOGIN, true, getProperty("name").value_or(name()), userID_);
}

void UserCard::deleteFromTable() {
    auto* table = data::LogTable::instance();
    if (!table)
        return;
    // deleteUser does not save by itself, so the save has to follow it.
    table->deleteUser(userID_);
    (void)table->save();  // a failure writes its own trace
}

}  // namespace pages::login::history
