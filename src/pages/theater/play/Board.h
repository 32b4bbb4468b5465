#pragma once

#include <string>

#include "common/fadingElement/FadingElement.h"
#include "orvex/events/OVEvent.h"

namespace pages::theater::play {

// The dashboard along the bottom edge of the theater (template "theater.play.Board"). On its
// parent, the page: "plyt1" fades it out when it is shown or fading in, otherwise in;
// "plyt2" fades it out.
//
// The speed radios (group "speed", named "speed_" and the rate in hundredths: "speed_75" to
// "speed_200"): choosing one sends "thtr24" with its rate. The radio of the rate stays
// selected: the kept rate when the board is made, and every "thtr25" heard at the stage (the
// keys change the rate too). A radio has no selection from code, so the board clicks it; the
// "rdo1" that follows asks for the rate already shown and sends nothing.
//
// The captions pin "captions" (selected: captions on): the pupil's click sends "thtr26"
// with the new choice. It shows the kept choice when the board is made and follows every
// "thtr27" heard at the stage (the key C turns captions on and off too); it is dimmed to
// DIMMED while the current video has no captions, and still keeps the choice.
class Board : public common::fadingElement::FadingElement {
public:
    static constexpr const char* SPEED_GROUP = "speed";
    static constexpr const char* CAPTIONS_PIN = "captions";
    static constexpr double DIMMED = 0.4;

    Board();

    // The radio's name for a rate ("speed_125" for 1.25).
    static std::string speedName(double rate);
    // The rate the speed radios show.
    double shownRate() const { return shown_; }

private:
    void toggle(orvex::events::OVEvent& event);
    void hide(orvex::events::OVEvent& event);
    void childrenCreated(orvex::events::OVEvent& event);
    void radioSelected(orvex::events::OVEvent& event);
    void rateChanged(orvex::events::OVEvent& event);
    void showRate(double rate);
    void captionsPinned(orvex::events::OVEvent& event);
    void captionsChanged(orvex::events::OVEvent& event);
    void showCaptions(bool shown);

    double shown_ = 1.0;
};

}  // namespace pages::theater::play
