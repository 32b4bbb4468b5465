#pragma once
// The fading base of the busy icon. Its fades are counted, so that nested holders
// share one icon: the icon fades in with the first fadeIn and goes with the
// fadeOut that matches the last one.
//
//   fadeIn .... depth + 1; from depth 1 on it fades toward alpha 1 (+0.1 a frame,
//               then exactly 1 and idle)
//   fadeOut ... depth - 1; at depth 0 or below it fades toward 0 (-0.05 a frame)
//               and then removes itself (destroyed)
//
// It starts at alpha 0. A fadeIn during a fade-out turns it back without
// restarting the frames.

#include "orvex/ui/elements/element/Element.h"
#include "platform/display/Event.h"

namespace common::loading {

class Fader : public orvex::ui::elements::element::Element {
public:
    static constexpr double IN_STEP = 0.1;
    static constexpr double OUT_STEP = 0.05;

    Fader();

    void fadeIn();
    void fadeOut();

    int depth() const { return depth_; }
    // 0 idle, 1 fading in, -1 fading out.
    int direction() const { return direction_; }

private:
    void run(int direction);
    void frame(platform::display::Event& event);

    int depth_ = 0;
    int direction_ = 0;
};

}  // namespace common::loading
