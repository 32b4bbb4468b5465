#pragma once
// The play toggle and the time text of the dashboard (template "theater.play.Play").
//
//   "thtr4" ............ "time" shows the position and the duration, HH:MM:SS / HH:MM:SS
//   "thtr3", "thtr11" .. the pin shows the pause picture (the video runs)
//   "thtr9", "thtr5", "thtr6" ... the pin shows the play picture (paused, stopped short of
//                                 the end or at it; a failed stream ends with "thtr5")
//   the pupil selects the pin: "thtr10" (resume); unselects it: "thtr8" (pause)

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/Element.h"

namespace pages::theater::play {

class Play final : public orvex::ui::elements::element::Element {
public:
    Play();

private:
    void timeTicked(orvex::events::OVEvent& event);
    void running(orvex::events::OVEvent& event);
    void halted(orvex::events::OVEvent& event);
    void pinSelected(orvex::events::OVEvent& event);
    void pinUnselected(orvex::events::OVEvent& event);
};

}  // namespace pages::theater::play
