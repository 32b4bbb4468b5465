/*
 * Supplies what the answer rows have in common: building button tags, announcing the row's bounds,
 * recognising its own buttons among the clicks it hears and marking the chosen one. A subclass
 * calls createOptionSource while its template is being formatted, before the children exist. On a
 * click it goes through answerButton, closeAnswers and one of the two click methods, in that
 * order.
 */
#include "common/exercising/Selection.h"

#include <memory>

#include "common/exercising/TemplateMaker.h"
#include "events/ExercisingEventType.h"
#include "orvex/core/Value.h"
#include "orvex/events/RadioEventType.h"

namespace common::exercising {

using orvex::ui::elements::radio::Radio;

Selection::Selection() {
    onAfterCreateChildren(this, &Selection::childrenCreated);
}

pugi::xml_node Selection::createOptionSource(pugi::xml_node row, int x, const std::string& type) {
    pugi::xml_node button = row.append_child("Radio");
    const std::string assets(BUTTON_ASSETS);
    button.append_attribute("name") = type.c_str();
    button.append_attribute("x") = std::to_string(x).c_str();
    button.append_attribute("y") = "0";
    button.append_attribute("width") = "";
    button.append_attribute("height") = "";
    button.append_attribute("group") = std::string(GROUP).c_str();
    // Type "A" gives "material.exercising.button.A2;material.exercising.button.A".
    button.append_attribute("content") = (assets + type + "2;" + assets + type).c_str();
    return button;
}

void Selection::childrenCreated(orvex::events::OVEvent&) {
    // Measured only now, because the buttons must exist for the bounds to cover them.
    auto bounds = std::make_shared<platform::display::Rect>(getBounds(this));
    sendEvent(events::ExercisingEventType::SELECTION_CREATED, true, orvex::Value::object(bounds));
}

Radio* Selection::answerButton(const orvex::events::OVEvent& clicked) const {
    if (clicked.dataB.toText() != GROUP)
        return nullptr;
    auto* button = dynamic_cast<Radio*>(findChild(clicked.dataA.toText()));
    // The group is checked on the child as well, since findChild went by the name alone.
    return button && button->group() == GROUP ? button : nullptr;
}

void Selection::closeAnswers() {
    sendEvent(orvex::events::RadioEventType::DISABLE, true, {}, std::string(GROUP));
}

void Selection::correctlyClick(Radio& button) {
    flag(button, CORRECTLY_FLAG, events::ExercisingEventType::ANSWER_CORRECTLY);
}

void Selection::wrongClick(Radio& button) {
    flag(button, WRONG_FLAG, events::ExercisingEventType::ANSWER_WRONG);
}

void Selection::flag(Radio& button, std::string_view flagTemplate, std::string_view answer) {
    // Taken in the row's coordinates, as the flag becomes a child of the row: a button at x 200, y
    // 0, 100 wide and 80 high puts it at 250, 40.
    const auto box = button.getBounds(this);
    makeFromTemplate(flagTemplate, this,
                     {{"x", orvex::Value::formatNumber(box.x + box.width / 2)},
                      {"y", orvex::Value::formatNumber(box.y + box.height / 2)}});
    button.sendEvent(answer, true);
}

}  // namespace common::exercising
