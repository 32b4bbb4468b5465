/*
 * Builds and removes the grid's clips from a list of records; without the card template it traces
 * a message and adds nothing.
 */
#include "common/courseTable/CardCreator.h"

#include <string>

#include "orvex/factory/Factory.h"
#include "platform/system/Trace.h"

namespace common::courseTable {

void CardCreator::createCards(const std::vector<CourseFields::Record>& records) {
    const auto* source = orvex::factory::Factory::instance().findTemplate(CARD_TEMPLATE);
    if (!source) {
        platform::system::trace("Can't find template named \"" + std::string(CARD_TEMPLATE) + "\"");
        return;
    }
    for (const auto& record : records)
        addObject(orvex::Value(record), {0, 0, double(CARD_WIDTH), double(CARD_HEIGHT)}, source);
    // The steps are 650 + 35 = 685 across and 365 + 35 = 400 down. Clips are added at 0, 0, so
    // this must precede clipping.
    arrangeObjects(LEFT, TOP, CARD_WIDTH + SPACING, CARD_HEIGHT + SPACING, COLUMNS);
    clipClips();
}

void CardCreator::deleteCards() {
    deleteObjects();
    rollToStartingPoint();
}

}  // namespace common::courseTable
