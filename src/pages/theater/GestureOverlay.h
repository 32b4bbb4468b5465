#pragma once
// What the seek and volume overlays share: a child of the player that is created transparent and
// fades in once its children exist, its start point the pointer's position then; on "figr4" from
// the player it follows the pointer at the stage until the release.
//
//   dragged ..... each move: the pointer's stage position, the start point and the document's
//                 size (both above 0)
//   released .... the release: the overlay sends its request

#include "common/fadingElement/FadingElement.h"
#include "orvex/events/OVEvent.h"
#include "platform/display/Geometry.h"
#include "platform/display/PointerEvent.h"

namespace platform::display {
class Stage;
}

namespace pages::theater {

class GestureOverlay : public common::fadingElement::FadingElement {
protected:
    GestureOverlay();

    virtual void dragged(const platform::display::Point& pointer, const platform::display::Point& start,
                         double documentWidth, double documentHeight) = 0;
    virtual void released() = 0;

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void locked(orvex::events::OVEvent& event);
    void moved(platform::display::PointerEvent& event);
    void pointerReleased(platform::display::PointerEvent& event);
    void stopWatching();

    platform::display::Point start_;
    platform::display::Stage* watching_ = nullptr;
};

}  // namespace pages::theater
