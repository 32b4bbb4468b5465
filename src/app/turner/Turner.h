#pragma once
// The slide of a page across its container (the document for page turns; the
// challenge and revising pages for their question views).
//
//   fadeIn (1) ....... in from the right: container width -> 0
//   fadeIn (-1 or 0) . in from the left: -own width -> 0
//   fadeOut (1) ...... out to the left: current x -> -own width
//   fadeOut (-1 or 0)  out to the right: current x -> container width
//
// Each frame the angle grows by SPEED and the element stands at
// end + (start - end) * (1 - sin(angle)), the end read anew (so a resize during
// the slide still ends in the right place); once the angle reaches pi/2 it stands
// at the end and the slide completes. That is 20 frames of motion, fast at first,
// and the end position with completion on the 21st.

#include <memory>

#include "app/turner/Fader.h"

namespace app::turner {

class Turner : public Fader {
public:
    static constexpr double SPEED = 0.075;

    // Make turners with std::make_shared: a running slide holds on to itself.
    Turner(Element* target, Element* container);

    void fadeIn(int direction);
    void fadeOut(int direction, bool removeWhenComplete = true);

    double from() const { return from_; }
    double angle() const { return angle_; }

protected:
    void place(Element& target) override;
    bool step(Element& target) override;

private:
    double endPosition(const Element& target) const;
    double containerWidth() const;

    platform::WeakRef<Element> container_;
    double from_ = 0;
    double angle_ = 0;
};

}  // namespace app::turner
