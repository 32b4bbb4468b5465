/*
 * Deletes a history card that is dropped over this button. The end of a drag is heard at the
 * stage, the two bounds are compared, and the card removes its own record before it leaves the
 * display.
 */
#include "pages/login/history/Delete.h"

#include "orvex/events/EventTarget.h"
#include "pages/login/LoginEventType.h"
#include "pages/login/history/UserCard.h"

namespace pages::login::history {

Delete::Delete() {
    attachEvent(LoginEventType::DELETE_HISTORY, this, &Delete::dropped, orvex::events::EventTarget::STAGE);
}

bool Delete::covers(const platform::display::Rect& outer, const platform::display::Rect& inner) {
    return outer.left() <= inner.left() && outer.top() <= inner.top() && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

void Delete::dropped(orvex::events::OVEvent& event) {
    auto* card = dynamic_cast<UserCard*>(event.origin());
    auto* stage = stageReference();
    if (!card || !stage || !card->stageReference())
        return;
    // The card is the outer rectangle: it must contain the button, not merely touch it.
    if (!covers(card->getBounds(stage), getBounds(stage)))
        return;
    card->deleteFromTable();
    card->removeFromStage();
    // Sent last because Table lays out the cards that are still its children.
    sendEvent(LoginEventType::HISTORY_DELETED, true);
}

}  // namespace pages::login::history
