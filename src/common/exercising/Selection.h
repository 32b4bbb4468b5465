#pragma once
// The common part of an answer row (SingleSelection, DefaultSelection).
//
//   children created ..... "exsin1" (bubbling) with the row's bounds in its own
//                          coordinates, so that the question can centre it
//   createOptionSource ... appends one answer button tag to the row's template: a
//                          Radio named after its type ("A".."F", "Sac", "Ssc", "Saw")
//                          at x, y 0, natural size, group "gssop", content
//                          "<type>2;<type>" of material.exercising.button (selected
//                          look first)
//   correctlyClick ....... a correct flag at the centre of the button, then the
//                          button sends "exsin2"
//   wrongClick ........... a wrong flag there, then the button sends "exsin3"
//
// Every answer button of every row shares the group: one "rdo3" with "gssop"
// disables them all, so a question takes one answer only.

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/Element.h"
#include "orvex/ui/elements/radio/Radio.h"
#include "platform/display/Geometry.h"

namespace common::exercising {

class Selection : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view GROUP = "gssop";
    static constexpr std::string_view NAME = "selection";
    static constexpr std::string_view BUTTON_ASSETS = "material.exercising.button.";
    static constexpr std::string_view CORRECTLY_FLAG = "common.exercising.CorrectlyFlag";
    static constexpr std::string_view WRONG_FLAG = "common.exercising.WrongFlag";
    // Horizontal distance between two answer buttons.
    static constexpr int STEP = 200;

    // Appends the tag of one answer button to `row` (the row's template node) and returns it.
    static pugi::xml_node createOptionSource(pugi::xml_node row, int x, const std::string& type);

protected:
    Selection();

    void correctlyClick(orvex::ui::elements::radio::Radio& button);
    void wrongClick(orvex::ui::elements::radio::Radio& button);
    // Disables every answer button on the stage.
    void closeAnswers();
    // The answer button that sent a "rdo1" heard by the row, or null for any other radio.
    orvex::ui::elements::radio::Radio* answerButton(const orvex::events::OVEvent& clicked) const;

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void flag(orvex::ui::elements::radio::Radio& button, std::string_view flagTemplate, std::string_view answer);
};

}  // namespace common::exercising
