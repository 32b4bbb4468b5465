/*
 * Writes three fixed buttons into the row's template while it is being formatted, then turns a
 * click on one of them into a right or wrong answer through the helpers of Selection.
 */
#include "common/exercising/DefaultSelection.h"

#include <string>

#include "orvex/events/RadioEventType.h"

namespace common::exercising {

DefaultSelection::DefaultSelection() {
    onFormatTemplate(this, &DefaultSelection::appendButtons);
    attachEvent(orvex::events::RadioEventType::CLICK, this, &DefaultSelection::clicked);
}

void DefaultSelection::appendButtons(orvex::events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    if (!node)
        return;
    int x = 0;
    for (std::string_view type : {RIGHT, PARTLY, WRONG}) {
        createOptionSource(node, x, std::string(type));
        x += STEP;
    }
}

void DefaultSelection::clicked(orvex::events::OVEvent& event) {
    auto* button = answerButton(event);
    // Leaving here keeps the answers open when the click came from a radio of another group.
    if (!button)
        return;
    closeAnswers();
    if (button->name() == RIGHT)
        correctlyClick(*button);
    else
        wrongClick(*button);
}

}  // namespace common::exercising
