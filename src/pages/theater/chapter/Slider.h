#pragma once
// The chapter panel's motion: it slides in from the left and back out, one step a frame.
//
//   slideIn .... only when idle and closed: angle 0, opening, pointer input to the panel
//                and its children off, frame steps on; true. Otherwise false.
//   slideOut ... the same when idle and open, closing.
//   a step ..... angle + SPEED; opening: x = -W cos(angle) until the angle reaches pi/2,
//                then x = 0; closing: x = -W sin(angle), then x = -W. At the end: steps
//                off, pointer input on, status = the direction, idle.
//
// W is the panel's width; a motion takes 21 frames (20 positions and the final one).

#include "common/fadingElement/FadingElement.h"
#include "platform/display/Event.h"

namespace pages::theater::chapter {

class Slider : public common::fadingElement::FadingElement {
public:
    static constexpr double SPEED = 0.075;  // radians a frame
    static constexpr int CLOSED = -1;
    static constexpr int OPEN = 1;

    // -1 closed, 1 open; it changes only at the end of a motion.
    int status() const { return status_; }
    // 0 idle, 1 opening, -1 closing.
    int direction() const { return direction_; }

protected:
    Slider();

    bool slideIn();
    bool slideOut();

private:
    bool start(int direction);
    void step(platform::display::Event& event);
    void stopMotion(orvex::events::OVEvent& event);

    int status_ = CLOSED;
    int direction_ = 0;
    double angle_ = 0;
};

}  // namespace pages::theater::chapter
