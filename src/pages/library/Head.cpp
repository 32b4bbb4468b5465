/*
 * Writes the current user's name into a label once the children exist.
 */
#include "pages/library/Head.h"

#include "orvex/ui/elements/label/Label.h"
#include "pages/login/data/LogTable.h"

namespace pages::library {

Head::Head() {
    onAfterCreateChildren(this, &Head::childrenCreated);
}

void Head::childrenCreated(orvex::events::OVEvent&) {
    auto* table = login::data::LogTable::instance();
    auto user = table ? table->getCurrentUser() : nullptr;
    auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(findChild("name"));
    // With no table, user or label, the template's own text stays.
    if (user && label)
        label->setText(user->name);
}

}  // namespace pages::library
