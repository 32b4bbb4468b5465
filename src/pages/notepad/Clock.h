#pragma once
// Today's schedule on the notebook page (template notepad.Clock): the label "text" and the
// button "revise" 200 to its right.
//
//   once created ... "getReviseNotify" {"PageNumber":1,"PageSize":1000} (for itself, never
//                    from the cache): the entries the server's memory curve has due today
//   the answer ..... keeps the records (objects) of Data.Item (none without Data); N >= 1 read
//                    "由记忆曲线计算得出今天有N题待练习", none "今天没有待练习的题目", and then
//                    the clock's button does nothing
//   "revise" ....... "gb6" := 0, "gb5" := a copy of the scheduled list (empty before the
//                    answer), "pag2" notepad.Revising, 1
//
// NOTE: the cards' revise buttons carry the same name, so the clock never disables its
// button through "btn5" (which reaches every button of the name): it ignores its clicks.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orvex/ui/elements/element/DataBinding.h"
#include "orvex/ui/elements/element/Element.h"

namespace pages::notepad {

class Clock : public orvex::ui::elements::element::Element {
public:
    using Json = nlohmann::ordered_json;

    static constexpr const char* PROVIDER = "getReviseNotify";
    static constexpr std::string_view TEXT = "text";
    static constexpr std::string_view REVISE = "revise";
    static constexpr std::string_view REVISING_TEMPLATE = "notepad.Revising";
    static constexpr int PAGE_NUMBER = 1;
    static constexpr int PAGE_SIZE = 1000;

    Clock();

    // The latest scheduled list (null before the answer or when it had none).
    const std::shared_ptr<const Json>& scheduled() const { return scheduled_; }
    bool reviseEnabled() const { return reviseEnabled_; }

    static std::string dueText(std::size_t count);

private:
    void created(orvex::events::OVEvent& event);
    void answered(const orvex::ui::elements::element::DataBinding::Answer& answer,
                  const std::string& provider);
    void revise(orvex::events::OVEvent& event);

    std::shared_ptr<const Json> scheduled_;
    bool reviseEnabled_ = true;
};

}  // namespace pages::notepad
