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

#include "orvex/events/OVEvent.h"
#include "pages/theater/GestureOverlay.h"

namespace pages::theater::play {

class Finger final : public GestureOverlay {
public:
    Finger();

    int time() const { return time_; }
    int duration() const { return duration_; }
    int offset() const { return offset_; }
    std::string text() const;

private:
    void notified(orvex::events::OVEvent& event);
    void dragged(const platform::display::Point& pointer, const platform::display::Point& start,
                 double documentWidth, double documentHeight) override;
    void released() override;
    void show(int seconds);

    int time_ = 0;
    int duration_ = 0;
    int offset_ = 0;
};

}  // namespace pages::theater::play
