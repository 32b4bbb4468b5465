#pragma once
// An element that fades in and out by 0.2 of alpha per frame and tells itself
// when a fade has ended ("fadin1", "fadin2", not bubbling).
//
//   fadeIn ... direction 1, visible at once; each frame alpha + 0.2 until it would
//              reach 1: then exactly 1, the fading stops, "fadin1"
//   fadeOut .. direction -1; each frame alpha - 0.2 until it would reach 0: then
//              hidden (alpha keeps its last value), the fading stops, "fadin2"
//
// A fade from 0 ends on the fifth frame. A change of direction while fading takes
// effect on the next frame; the frames are not restarted.

#include "orvex/ui/elements/element/Element.h"
#include "platform/display/Event.h"

namespace common::fadingElement {

class FadingElement : public orvex::ui::elements::element::Element {
public:
    static constexpr double STEP = 0.2;

    FadingElement();

    // 1 after fadeIn (and at creation), -1 after fadeOut: subclasses toggle on it.
    int visiblity() const { return direction_; }
    bool fading() const { return fading_; }

protected:
    void fadeIn();
    void fadeOut();

private:
    void run();
    void frame(platform::display::Event& event);

    int direction_ = 1;
    bool fading_ = false;
};

}  // namespace common::fadingElement
