#pragma once
// The volume overlay (template "theater.sound.Finger"), a child of the player that listens on it.
//
//   created ..... transparent; once its children exist it fades in, its start point the
//                 pointer's position then
//   "figr3" ..... (volume 0 to 1): "volume" shows the whole percent, e.g. "25%"
//   "figr4" ..... it follows the pointer: offset = travel / document height (dragging up
//                 raises the volume); on release "sond3" with volume - offset, held to 0 .. 1

#include <string>

#include "common/fadingElement/FadingElement.h"
#include "orvex/events/OVEvent.h"
#include "platform/display/Geometry.h"
#include "platform/display/PointerEvent.h"

namespace platform::display {
class Stage;
}

namespace pages::theater::sound {

class Finger final : public common::fadingElement::FadingElement {
public:
    Finger();

    double volume() const { return volume_; }
    double offset() const { return offset_; }
    std::string text() const;
    // "37%" for 0.375: the whole percent of the volume held to 0 .. 1.
    static std::string percentText(double volume);

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void notified(orvex::events::OVEvent& event);
    void locked(orvex::events::OVEvent& event);
    void moved(platform::display::PointerEvent& event);
    void released(platform::display::PointerEvent& event);
    void show(double volume);
    void stopWatching();

    double volume_ = 0;
    double offset_ = 0;
    platform::display::Point start_;
    platform::display::Stage* watching_ = nullptr;
};

}  // namespace pages::theater::sound
