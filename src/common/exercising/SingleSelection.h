#pragma once
// The answer row of a question with exactly one correct option (template
// "common.exercising.SingleSelection"): letter buttons A to F. Created with the
// question's option array (JSON: OptionContent, IsAnswer) as its data.
//
//   formatting ... for each option, in order: its letter in upper case gets a
//                  button at x if it is one of A..F; x grows by 200 for every
//                  option, so another value leaves a gap
//   "rdo1" ....... from one of its buttons: the first option of that letter
//                  decides; every answer button is disabled ("rdo3" "gssop"), the
//                  clicked one gets the flag and sends "exsin2" or "exsin3"

#include <string>

#include <nlohmann/json.hpp>

#include "common/exercising/Selection.h"

namespace common::exercising {

class SingleSelection final : public Selection {
public:
    using Json = nlohmann::ordered_json;

    static constexpr std::string_view TEMPLATE = "common.exercising.SingleSelection";

    SingleSelection();

    const Json& options() const { return options_; }

    // Whether a question of these options is answered with letters: exactly one is correct.
    static bool isSingleChoice(const Json& options);
    // The option's letter in upper case ("" when it has none).
    static std::string letterOf(const Json& option);

private:
    void appendButtons(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);

    Json options_ = Json::array();
};

}  // namespace common::exercising
