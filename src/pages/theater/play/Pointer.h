#pragma once
// The knob of the progress bar (template "theater.play.Pointer", a Button). Its track is the
// sibling "duration1" (in the bar's coordinates), taken once the knob's children exist and
// again whenever the bar has been re-laid (measureTrack: the window was resized).
//
//   pressed .... "thtr15"; the drag follows the pointer at the stage, the knob held on the
//                track, with "thtr16" (fraction of the track)
//   released ... "thtr12" with the knob's fraction of the track
//   "thtr4" .... while not dragged, the knob stands at time / duration of the track
//   "thtr2" .... while not dragged, a new video puts it back at the start

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/button/Button.h"
#include "platform/display/Geometry.h"
#include "platform/display/PointerEvent.h"

namespace platform::display {
class Stage;
}

namespace pages::theater::play {

class Pointer : public orvex::ui::elements::button::Button {
public:
    Pointer();

    bool dragging() const { return dragging_; }
    double left() const { return left_; }
    double right() const { return right_; }
    // Takes the track's bounds again; the knob keeps its fraction of the track.
    void measureTrack();

private:
    void takeTrack(orvex::events::OVEvent& event);
    void pressed(orvex::events::OVEvent& event);
    void moved(platform::display::PointerEvent& event);
    void released(platform::display::PointerEvent& event);
    void timeTicked(orvex::events::OVEvent& event);
    void videoStarted(orvex::events::OVEvent& event);
    void stopWatching();
    double fraction() const;
    platform::display::Point inBar(platform::display::Point stagePoint) const;

    double left_ = 0;
    double right_ = 0;
    double trackWidth_ = 0;
    bool dragging_ = false;
    platform::display::Point offset_;
    platform::display::Stage* watching_ = nullptr;
};

}  // namespace pages::theater::play
