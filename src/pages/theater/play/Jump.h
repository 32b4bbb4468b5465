#pragma once
// Previous and next video, with the index of the current one (template "theater.play.Jump").
//
//   "thtr2" ................ "index" = position of the current video in the current topic
//                            (from 1) " / " the number of its videos
//   "play_next_video" ...... "thtr22"; "play_prev_video": "thtr23"

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/Element.h"

namespace pages::theater::play {

class Jump final : public orvex::ui::elements::element::Element {
public:
    Jump();

private:
    void videoStarted(orvex::events::OVEvent& event);
    void nextClicked(orvex::events::OVEvent& event);
    void prevClicked(orvex::events::OVEvent& event);
};

}  // namespace pages::theater::play
