/*
 * Fetches a schedule once the element's children exist, filters the answer down to its records,
 * and hands a copy to the revising page through the global state. The stored list decides both the
 * label's text and whether a click is acted on.
 */
#include "pages/notepad/Clock.h"

#include "Portal.h"
#include "app/GlobalState.h"
#include "events/PageEventType.h"
#include "orvex/events/ButtonEventType.h"
#include "orvex/ui/elements/label/Label.h"

namespace pages::notepad {

using orvex::events::OVEvent;

Clock::Clock() {
    bindDataInput(PROVIDER,
                  [this](const auto& answer, const std::string& provider) { answered(answer, provider); });
    onAfterCreateChildren(this, &Clock::created);
    attachEvent(orvex::events::ButtonEventType::CLICK, this, &Clock::revise, REVISE);
}

std::string Clock::dueText(std::size_t count) {
    if (count == 0)
        return "今天没有待练习的题目";
    return "由记忆曲线计算得出今天有" + std::to_string(count) + "题待练习";
}

void Clock::created(OVEvent&) {
    Json parameter;
    parameter["PageNumber"] = PAGE_NUMBER;
    parameter["PageSize"] = PAGE_SIZE;
    outputData(parameter, PROVIDER, false, false);
}

void Clock::answered(const orvex::ui::elements::element::DataBinding::Answer& answer, const std::string&) {
    // Dropping the old list first means a failed or malformed answer ends with a count of 0, not
    // with stale entries.
    scheduled_.reset();
    if (answer && answer->is_object()) {
        auto data = answer->find("Data");
        if (data != answer->end() && data->is_object()) {
            auto items = data->find("Item");
            if (items != data->end() && items->is_array()) {
                // Only records can be revised (and so counted): revising shows nothing of the rest.
                auto records = std::make_shared<Json>(Json::array());
                for (const Json& item : *items)
                    if (item.is_object())
                        records->push_back(item);
                scheduled_ = std::move(records);
            }
        }
    }
    // An Item of two objects and a number counts 2; an empty Item gives an empty list and a
    // missing one null, both counting 0.
    const std::size_t count = scheduled_ ? scheduled_->size() : 0;
    if (auto* label = dynamic_cast<orvex::ui::elements::label::Label*>(findChild(TEXT)))
        label->setText(dueText(count));
    reviseEnabled_ = count > 0;
}

void Clock::revise(OVEvent&) {
    if (!reviseEnabled_)
        return;
    // The copy keeps later changes to the shared list out of scheduled_, so another click starts
    // from the full schedule.
    auto list = std::make_shared<Json>(scheduled_ ? *scheduled_ : Json::array());
    auto& state = app::GlobalState::instance();
    // Index and list are set before the event is sent, so its handlers already find both.
    state.set(Portal::CURRENT_QUESTION_INDEX, 0);
    state.set(Portal::CURRENT_QUESTIONS, orvex::Value(list));
    sendEvent(events::PageEventType::GO_TO_PAGE, true, REVISING_TEMPLATE, 1);
}

}  // namespace pages::notepad
