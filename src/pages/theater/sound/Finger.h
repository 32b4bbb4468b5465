#pragma once
// The volume overlay (template "theater.sound.Finger"), a child of the player that listens on it.
//
//   created ..... transparent; once its children exist it fades in, its start point the
//                 pointer's position then
//   "figr3" ..... (volume 0 to 1): "volume" shows the whole percent, e.g. "25%"
//   "figr4" ..... it follows the pointer: offset = travel / document height (dragging up
//                 raises the volume); on release "sond3" with volume - offset, held to 0 .. 1

#include <string>

#include "orvex/events/OVEvent.h"
#include "pages/theater/GestureOverlay.h"

namespace pages::theater::sound {

class Finger final : public GestureOverlay {
public:
    Finger();

    double volume() const { return volume_; }
    double offset() const { return offset_; }
    std::string text() const;
    // "37%" for 0.375: the whole percent of the volume held to 0 .. 1.
    static std::string percentText(double volume);

private:
    void notified(orvex::events::OVEvent& event);
    void dragged(const platform::display::Point& pointer, const platform::display::Point& start,
                 double documentWidth, double documentHeight) override;
    void released() override;
    void show(double volume);

    double volume_ = 0;
    double offset_ = 0;
};

}  // namespace pages::theater::sound
