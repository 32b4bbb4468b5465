#pragma once
// One wrong question of the notebook (template notepad.Card, 1200 x 200, drawn as a cached
// bitmap); its creation data is the notebook entry (ErrorId, CreateTime, Name,
// QuestionContent).
//
//   formatting ....... the label "path" shows Name; the picture "content" loads
//                      QuestionContent as a remote picture unless it is empty
//   picture arrived .. ("fl2" from "content") the card grows to the picture's y + its
//                      shown height + 20 and tells its table ("ntp1" with that height)
//   "revise" clicked . "ntp2" with the card's CreateTime and ErrorId
//
// A picture that fails keeps the card at 200.

#include <string_view>

#include <nlohmann/json.hpp>

#include "orvex/ui/elements/element/Element.h"

namespace pages::notepad {

class Card : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view PATH = "path";
    static constexpr std::string_view CONTENT = "content";
    static constexpr std::string_view REVISE = "revise";
    static constexpr int MARGIN = 20;

    Card();

    const nlohmann::ordered_json& entry() const { return entry_; }

private:
    void format(orvex::events::OVEvent& event);
    void pictureArrived(orvex::events::OVEvent& event);
    void buttonClicked(orvex::events::OVEvent& event);

    nlohmann::ordered_json entry_;
};

}  // namespace pages::notepad
