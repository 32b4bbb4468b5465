/*
 * Links a toggle to a stored setting and shows how many courses the server lists. The setting is
 * written into the template before the toggle is built, and the toggle's events write it back. The
 * course request goes out once the children exist, so its answer has a label to fill.
 */
#include "pages/library/Bag.h"

#include <string>

#include "app/data/ConfigTable.h"
#include "orvex/data/cache/DataCache.h"
#include "orvex/events/PinEventType.h"
#include "orvex/ui/elements/label/Label.h"
#include "pages/login/AnswerReader.h"

namespace pages::library {

namespace {

// Looked up on each use and null when the table is absent, so callers must test it. The pointer is
// borrowed: use it at once and do not keep it.
app::data::ConfigData* config() {
    auto* table = orvex::data::cache::DataCache::instance().getTable<app::data::ConfigTable>(
        app::data::ConfigTable::NAME);
    return table ? table->getConfig().get() : nullptr;
}

}  // namespace

Bag::Bag() {
    onFormatTemplate(this, &Bag::formatTemplate);
    onAfterCreateChildren(this, &Bag::childrenCreated);
    attachEvent(orvex::events::PinEventType::SELECT, this, &Bag::checked, TOGGLE);
    attachEvent(orvex::events::PinEventType::UNSELECT, this, &Bag::unchecked, TOGGLE);
    bindDataInput(PROVIDER, [this](const auto& answer, const std::string&) { answered(answer); });
}

void Bag::formatTemplate(orvex::events::OVEvent& event) {
    pugi::xml_node node = event.dataA.xmlNode();
    pugi::xml_node toggle = node.find_node(
        [](pugi::xml_node n) { return std::string_view(n.attribute("name").value()) == TOGGLE; });
    if (!toggle)
        return;
    const auto* settings = config();
    // Missing settings count as unticked.
    const char* selected = settings && settings->userChecked ? "true" : "false";
    // An existing attribute is overwritten; appending blindly would leave two of the same name in
    // the node.
    if (auto attribute = toggle.attribute("selected"))
        attribute = selected;
    else
        toggle.append_attribute("selected") = selected;
}

void Bag::childrenCreated(orvex::events::OVEvent&) {
    nlohmann::ordered_json parameter;
    parameter["PageNumber"] = 1;
    // The label shows the length of this one page's list, so the size must be no smaller than the
    // number of courses a user can have.
    parameter["PageSize"] = 1000;
    outputData(parameter, PROVIDER, false, false);
}

void Bag::answered(const orvex::ui::elements::element::DataBinding::Answer& answer) {
    // A missing answer, a Data that is no object or a list that is no array leaves the label's
    // text alone; an empty array does count and shows "0".
    if (!answer)
        return;
    const auto& data = login::AnswerReader::data(*answer);
    if (!data.is_object())
        return;
    auto list = data.find("MyCourseList");
    if (list == data.end() || !list->is_array())
        return;
    if (auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(findChildDeeply(NUMBER)))
        label->setText(std::to_string(list->size()));
}

void Bag::setUserChecked(bool checked) {
    if (auto* settings = config())
        settings->userChecked = checked;
}

void Bag::checked(orvex::events::OVEvent&) {
    setUserChecked(true);
}

void Bag::unchecked(orvex::events::OVEvent&) {
    setUserChecked(false);
}

}  // namespace pages::library
