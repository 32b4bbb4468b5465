#pragma once
// The answer row of every question that is not a single choice (template
// "common.exercising.DefaultSelection"): the pupil judges the answer with one of
// three self-assessment buttons, "Sac" at x 0 (right), "Ssc" at 200 and "Saw" at
// 400 (both wrong). A click disables every answer button ("rdo3" "gssop") and
// flags the clicked one. The options the row may be created with are ignored.

#include <string_view>

#include "common/exercising/Selection.h"

namespace common::exercising {

class DefaultSelection final : public Selection {
public:
    static constexpr std::string_view TEMPLATE = "common.exercising.DefaultSelection";
    static constexpr std::string_view RIGHT = "Sac";
    static constexpr std::string_view PARTLY = "Ssc";
    static constexpr std::string_view WRONG = "Saw";

    DefaultSelection();

private:
    void appendButtons(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
};

}  // namespace common::exercising
