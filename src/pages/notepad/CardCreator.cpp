/*
 * Lays out a grouping as one column of rows and keeps that column gapless when a card changes its
 * height. createRows places each row from a running y, and cardGrew later repeats the same
 * stacking rule from the changed row downwards. Both finish by clipping again, once the positions
 * are final.
 */
#include "pages/notepad/CardCreator.h"

#include "events/NotepadEventType.h"
#include "orvex/factory/Factory.h"
#include "platform/system/Trace.h"

namespace pages::notepad {

namespace {

const orvex::factory::Template* rowTemplate(std::string_view name) {
    const auto* source = orvex::factory::Factory::instance().findTemplate(name);
    if (!source)
        platform::system::trace("Can't find template named \"" + std::string(name) + "\"");
    return source;
}

}  // namespace

CardCreator::CardCreator() {
    attachEvent(events::NotepadEventType::ARRANGE, this, &CardCreator::cardGrew);
}

// "2015-8-2" splits into 2015, 8 and 2 and reads 2015年8月2日, without zero padding; "2015-08" has
// two parts and comes back unchanged.
std::string CardCreator::headingText(const std::string& createTime) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto cut = createTime.find('-', start);
        parts.push_back(createTime.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
        // The piece after the last hyphen is already stored at this point, so an empty text yields
        // one empty part.
        if (cut == std::string::npos)
            break;
        start = cut + 1;
    }
    if (parts.size() < 3)
        return createTime;
    return parts[0] + "年" + parts[1] + "月" + parts[2] + "日";
}

void CardCreator::createRows(const Grouping& grouping) {
    const auto* date = rowTemplate(DATE_TEMPLATE);
    const auto* card = rowTemplate(CARD_TEMPLATE);
    // Both templates are needed before the first row is added, so a missing one leaves no
    // half-built list.
    if (!date || !card)
        return;
    const double rowWidth = width();
    double y = 0;
    for (const Day& day : grouping) {
        // With one day of two entries the heading stands at 0, the cards at 40 + 25 = 65 and 65 +
        // 200 + 25 = 290.
        addObject(orvex::Value(headingText(day.createTime)), {double(LEFT), y, rowWidth, double(DATE_HEIGHT)}, date);
        y += DATE_HEIGHT + GAP;
        if (!day.entries)
            continue;
        for (const Json& entry : *day.entries) {
            addObject(orvex::Value(entry), {double(LEFT), y, rowWidth, double(CARD_HEIGHT)}, card);
            y += CARD_HEIGHT + GAP;
        }
    }
    clipClips();
}

void CardCreator::cardGrew(orvex::events::OVEvent& event) {
    auto* card = event.origin();
    int index = -1;
    for (int i = 0; i < numberObjects(); ++i) {
        // The null test keeps an event without an origin from matching a row whose object is null.
        if (card && getObject(i) == card) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    const int height = int(event.dataA.toInt());
    setObjectHeight(height, index);
    // A card at 65 that grows to 400 puts the next row at 65 + 400 + 25 = 490; rows above it stay
    // where they are.
    int y = getObjectY(index) + height + GAP;
    for (int i = index + 1; i < numberObjects(); ++i) {
        setObjectY(y, i);
        y += getObjectHeight(i) + GAP;
    }
    clipClips();
}

}  // namespace pages::notepad
