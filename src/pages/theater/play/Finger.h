#pragma once
// The seek overlay (template "theater.play.Finger"), a child of the player that listens on it.
//
//   created ..... transparent; once its children exist it fades in, its start point the
//                 pointer's position then
//   "figr3" ..... (time, duration) in whole seconds: "time" shows them
//   "figr4" ..... it follows the pointer: offset = duration x travel / document width
//                 (whole seconds; a drag across the document's width in window pixels moves
//                 through the whole video); on release "thtr12" with (time + offset) / duration,
//                 held to 0 .. 1 (0 without a duration)

#include <string>

#include "common/fadingElement/FadingElement.h"
#include "orvex/events/OVEvent.h"
#include "platform/display/Geometry.h"
#include "platform/display/PointerEvent.h"

namespace platform::display {
class Stage;
}

namespace pages::theater::play {

class Finger final : public common::fadingElement::FadingElement {
public:
    Finger();

    int time() const { return time_; }
    int duration() const { return duration_; }
    int offset() const { return offset_; }
    std::string text() const;

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void notified(orvex::events::OVEvent& event);
    void locked(orvex::events::OVEvent& event);
    void moved(platform::display::PointerEvent& event);
    void released(platform::display::PointerEvent& event);
    void show(int seconds);
    void stopWatching();

    int time_ = 0;
    int duration_ = 0;
    int offset_ = 0;
    platform::display::Point start_;
    platform::display::Stage* watching_ = nullptr;
};

}  // namespace pages::theater::play
