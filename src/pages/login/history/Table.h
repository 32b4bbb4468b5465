#pragma once
// The history table of the quick-login page (template login.history.Table): its
// background and the cards CardCreator adds. When the delete button has removed a card
// ("lgn3" reaching the stage) the remaining cards close up around the middle at once.

#include "pages/login/history/CardCreator.h"
#include "platform/WeakRef.h"

namespace pages::login::history {

class Table : public CardCreator {
public:
    static constexpr const char* BACKGROUND = "background";

    Table();

    // The cards in child order: every child element but the table's own background.
    std::vector<orvex::ui::elements::element::Element*> cards() const;

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void rearrange(orvex::events::OVEvent& event);

    // NOTE: the background is told apart by identity, not by name: a card is named after
    // its user, and a user may well be called "background".
    platform::WeakRef<platform::display::DisplayObject> background_;
};

}  // namespace pages::login::history
