#pragma once
// The base of an element that shows one exercise question and hosts its answer
// widgets (the challenge's question sheet, the notebook's revising sheet). Its
// child "content" holds, by name: "paper" (the sheet behind the question),
// "contentImage" (the question picture) and what the answer flow adds to it:
// "selection", "pointerK", "keyImage", "pointerE", "explanationImage".
//
//   showQuestion ... loads the question picture and creates the answer row in
//                    "content": letters for a single choice, else self-assessment
//   "exsin1" ....... the row is centred ("50%-" half its width); lay out
//   "exsin2/3" ..... PointerK at x "50%-475"; lay out
//   "exsin4" ....... the key picture and PointerE at x "50%-475"; lay out
//   "exsin5" ....... the explanation picture at x "50%-475"; lay out
//   "fl2" .......... a remote picture inside has arrived; lay out
// Each part is added once, whatever repeats its event.
//
// Laying out, from the start top (220 in the challenge, 300 in the notebook):
// "contentImage" at the top, then "selection" 20 below it, "pointerK" 40 below
// that, "keyImage", "pointerE" and "explanationImage" 20 apart; a missing part
// takes no height but its gap still counts. The paper then reaches 20 below the
// lowest part, or the sheet's bottom when the parts end above it. Last, "eefc3"
// (bubbling) with the smallest 32-bit integer and speed 5: the sheet's scroller
// rolls to the end of its content, bringing the newest part into view.

#include <climits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/Element.h"

namespace common::exercising {

class QuestionSheet : public orvex::ui::elements::element::Element {
public:
    using Json = nlohmann::ordered_json;

    static constexpr std::string_view CONTENT = "content";
    static constexpr std::string_view PAPER = "paper";
    static constexpr std::string_view CONTENT_IMAGE = "contentImage";
    static constexpr std::string_view SELECTION = "selection";
    static constexpr std::string_view POINTER_K = "pointerK";
    static constexpr std::string_view KEY_IMAGE = "keyImage";
    static constexpr std::string_view POINTER_E = "pointerE";
    static constexpr std::string_view EXPLANATION_IMAGE = "explanationImage";

    static constexpr std::string_view KEY_TEMPLATE = "common.exercising.Key";
    static constexpr std::string_view EXPLANATION_TEMPLATE = "common.exercising.Explanation";
    // Where the pointers and the key and explanation pictures stand.
    static constexpr std::string_view PART_X = "50%-475";
    static constexpr double SELECTION_GAP = 20;
    static constexpr double POINTER_K_GAP = 40;
    static constexpr double PART_GAP = 20;
    static constexpr double PAPER_MARGIN = 20;
    static constexpr int ROLL_TO_END = INT_MIN;
    static constexpr int ROLL_SPEED = 5;

    double startTop() const { return startTop_; }
    const std::string& keyURL() const { return keyURL_; }
    const std::string& explanationURL() const { return explanationURL_; }

    // Shows one question in "content": the picture from its address, the answer row for its
    // options (an array of OptionContent / IsAnswer), and keeps the key and explanation addresses
    // for later. Then lays out.
    void showQuestion(const std::string& contentURL, const Json& options, std::string keyURL,
                      std::string explanationURL);

    void layout();

protected:
    explicit QuestionSheet(double startTop);

    orvex::ui::elements::element::Element* content() const;

private:
    void selectionCreated(orvex::events::OVEvent& event);
    void answered(orvex::events::OVEvent& event);
    void printKey(orvex::events::OVEvent& event);
    void printExplanation(orvex::events::OVEvent& event);
    void pictureArrived(orvex::events::OVEvent& event);
    // Adds the template to "content" at x PART_X, y 0, unless a part of that name is there.
    bool addPart(std::string_view templateName, std::string_view name, const std::string& address = {});

    double startTop_;
    std::string keyURL_;
    std::string explanationURL_;
};

}  // namespace common::exercising
