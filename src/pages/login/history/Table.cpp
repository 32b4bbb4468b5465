/*
 * Closes the gap in the row after a card is deleted. childrenCreated remembers the background,
 * cards leaves it out, and rearrange hands the remaining children new places from slots in child
 * order. The add card counts as a card, so it moves along with the others.
 */
#include "pages/login/history/Table.h"

#include "orvex/events/EventTarget.h"
#include "pages/login/LoginEventType.h"

namespace pages::login::history {

using orvex::ui::elements::element::Element;

Table::Table() {
    onAfterCreateChildren(this, &Table::childrenCreated);
    attachEvent(LoginEventType::HISTORY_DELETED, this, &Table::rearrange, orvex::events::EventTarget::STAGE);
}

void Table::childrenCreated(orvex::events::OVEvent&) {
    // The template's background comes before every appended card.
    for (const auto& child : children()) {
        if (auto* element = dynamic_cast<Element*>(child.get()); element && element->name() == BACKGROUND) {
            background_ = platform::WeakRef<platform::display::DisplayObject>(element);
            break;
        }
    }
}

std::vector<Element*> Table::cards() const {
    std::vector<Element*> found;
    for (const auto& child : children()) {
        auto* element = dynamic_cast<Element*>(child.get());
        // Without a background the reference is null, and every child element counts as a card.
        if (element && element != background_.get())
            found.push_back(element);
    }
    return found;
}

void Table::rearrange(orvex::events::OVEvent&) {
    const auto all = cards();
    // When three cards become two, the first moves from "50%-343" to "50%-212" and the second
    // stands at "50%+50".
    const auto xs = slots(static_cast<int>(all.size()));
    for (std::size_t i = 0; i < all.size(); ++i) all[i]->setProperty("x", xs[i]);
}

}  // namespace pages::login::history
