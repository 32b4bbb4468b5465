#pragma once
// The cards of the quick-login history: while the table's template is formatted (before
// its children exist) it appends one login.history.User node for each of the latest
// users, the most recent first, and the login.history.Add node last, so the factory
// creates them as the table's children.
//
// Cards stand CARD_WIDTH + SPACE = 262 apart, the row centred on the table: with n cards
// the first left edge is -(n * 162 + (n - 1) * 100) / 2 from the middle, written as a
// percentage expression ("50%-212", "50%+50"; one card alone stands at "50%-81").

#include <string>
#include <vector>

#include "orvex/ui/elements/element/Element.h"

namespace pages::login::history {

class CardCreator : public orvex::ui::elements::element::Element {
public:
    static constexpr int CARD_WIDTH = 162;
    static constexpr int SPACE = 100;
    static constexpr int STEP = CARD_WIDTH + SPACE;
    static constexpr const char* CARD_Y = "68";
    static constexpr const char* USER_TEMPLATE = "login.history.User";
    static constexpr const char* ADD_TEMPLATE = "login.history.Add";

    // The left edge of the first of `cards` cards, from the table's middle.
    static int firstOffset(int cards);
    // "50%+50" above 0, else "50%" and the offset with its sign ("50%-212").
    static std::string expressionOf(int offset);
    // The x expressions of `cards` cards, left to right.
    static std::vector<std::string> slots(int cards);

protected:
    CardCreator();

private:
    void appendCards(orvex::events::OVEvent& event);
};

}  // namespace pages::login::history
