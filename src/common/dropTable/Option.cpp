/*
 * A cell that takes its data from the attributes of its tag, hands text and state to its label and
 * picture once these exist, and reports a click as an event. It never changes its own selected_ on
 * a click: the drop table that hears the event does the selecting and closes the grid.
 */
#include "common/dropTable/Option.h"

#include <memory>

#include "common/dropTable/DropTableEventType.h"
#include "common/dropTable/Value.h"
#include "orvex/core/Value.h"
#include "orvex/events/MouseEventType.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "orvex/ui/elements/property/PropertyName.h"
#include "orvex/ui/elements/property/PropertyValue.h"

namespace common::dropTable {

using orvex::events::MouseEventType;
using orvex::events::OVEvent;
using orvex::ui::elements::property::PropertyName;
using orvex::ui::elements::property::PropertyValue;

Option::Option() {
    signProperty(PropertyName::ID, [this](const std::string& value) { id_ = value; });
    signProperty(PropertyName::TEXT, [this](const std::string& value) { text_ = value; });
    // Only the exact text of PropertyValue::TRUE selects the option.
    signProperty(PropertyName::SELECTED,
                 [this](const std::string& value) { selected_ = value == PropertyValue::TRUE; });
    signProperty(PropertyName::PATH, [this](const std::string& value) { path_ = value; });
    attachEvent(MouseEventType::MOUSE_OVER, this, &Option::pointerOver);
    attachEvent(MouseEventType::MOUSE_OUT, this, &Option::pointerOut);
    attachEvent(MouseEventType::MOUSE_CLICK, this, &Option::clicked);
    onAfterCreateChildren(this, &Option::childrenReady);
}

void Option::showBackground(int state) {
    if (auto* background = dynamic_cast<orvex::ui::elements::picture::Picture*>(findChild(BACKGROUND)))
        background->showState(state);
}

void Option::childrenReady(OVEvent&) {
    showBackground(selected_ ? 2 : 1);
    auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(findChild(TEXT));
    if (!label)
        return;
    // The text goes in before the size is read, so that the cell is measured for this text: a
    // label of 50 by 20 makes a cell of 130 by 80.
    label->setText(text_);
    setWidth(label->width() + PADDING_WIDTH);
    setHeight(label->height() + PADDING_HEIGHT);
}

void Option::pointerOver(OVEvent&) {
    if (!selected_)
        showBackground(2);
}

void Option::pointerOut(OVEvent&) {
    // Without this test the selected option would lose its highlight as soon as the pointer left
    // it.
    if (!selected_)
        showBackground(1);
}

void Option::clicked(OVEvent&) {
    // The event has to bubble, as the drop table listens on the stage; path_ tells it whether the
    // choice is its own.
    sendEvent(DropTableEventType::CLICK_OPTION, true, path_,
              orvex::Value::object(std::make_shared<Value>(text_, id_)));
}

}  // namespace common::dropTable
