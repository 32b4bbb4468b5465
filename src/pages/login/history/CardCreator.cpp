/*
 * Works out a centred row of cards and writes their nodes into the template. appendCards takes the
 * latest users from LogTable, gets the x expressions from slots and pairs the two by index, left
 * to right.
 */
#include "pages/login/history/CardCreator.h"

#include "pages/login/data/LogTable.h"

namespace pages::login::history {

CardCreator::CardCreator() {
    onFormatTemplate(this, &CardCreator::appendCards);
}

int CardCreator::firstOffset(int cards) {
    // Two cards span 2 * 162 + 100 = 424, so the first starts at -212 and the next, one STEP on,
    // at 50.
    return -(cards * CARD_WIDTH + (cards - 1) * SPACE) / 2;
}

std::string CardCreator::expressionOf(int offset) {
    // std::to_string writes a minus sign but no plus, so the plus is added by hand.
    return offset > 0 ? "50%+" + std::to_string(offset) : "50%" + std::to_string(offset);
}

std::vector<std::string> CardCreator::slots(int cards) {
    std::vector<std::string> expressions;
    int offset = firstOffset(cards);
    for (int i = 0; i < cards; ++i, offset += STEP) expressions.push_back(expressionOf(offset));
    return expressions;
}

void CardCreator::appendCards(orvex::events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    if (!node)
        return;
    auto* table = data::LogTable::instance();
    const auto users = table ? table->getLatestUsers() : std::vector<std::shared_ptr<data::UserData>>{};
    // The extra slot is for the add card. It also keeps xs from being empty, so xs.back() is valid
    // without a table or users.
    const auto xs = slots(static_cast<int>(users.size()) + 1);
    for (std::size_t i = 0; i < users.size(); ++i) {
        auto card = node.append_child(USER_TEMPLATE);
        card.append_attribute("x") = xs[i].c_str();
        card.append_attribute("y") = CARD_Y;
        card.append_attribute("id") = std::to_string(users[i]->ID).c_str();
        card.append_attribute("name") = users[i]->name.c_str();
    }
    auto add = node.append_child(ADD_TEMPLATE);
    add.append_attribute("x") = xs.back().c_str();
    add.append_attribute("y") = CARD_Y;
}

}  // namespace pages::login::history
