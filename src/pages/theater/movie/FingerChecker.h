#pragma once
// Fourth level of the player: the seek and volume gestures on the bare video, and the
// overlays that show their value.
//
//   a press on the bare video (the stage itself is the target) starts watching the drag;
//   once dx or dy (window pixels from the press) exceeds 100 x Factory.PIXEL:
//     dx > dy ... seek overlay "theater.play.Finger", "figr3" (time, duration), "figr4"
//     dy > dx ... volume overlay "theater.sound.Finger", "figr3" (volume), "figr4"
//     dx = dy ... nothing yet (a later move decides)
//   "thtr15" / "thtr16" and "sond6" / "sond7" (the two pointers) show the overlays too,
//   without "figr4"; "thtr12" and "sond3" on the page, "thtr2" and "thtr6" remove it.
//
// "figr3" and "figr4" are sent on the player, not bubbling: the overlay hears them on its
// parent. At most one overlay exists.

#include <string_view>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/Element.h"
#include "pages/theater/movie/ExamplePlayer.h"
#include "platform/WeakRef.h"
#include "platform/display/Geometry.h"
#include "platform/display/PointerEvent.h"

namespace platform::display {
class Stage;
}

namespace pages::theater::movie {

class FingerChecker : public ExamplePlayer {
public:
    static constexpr std::string_view SEEK_OVERLAY = "theater.play.Finger";
    static constexpr std::string_view VOLUME_OVERLAY = "theater.sound.Finger";
    // The travel, in units of Factory.PIXEL, after which a drag is a gesture.
    static constexpr double GESTURE_TRAVEL = 100;

    FingerChecker();

    orvex::ui::elements::element::Element* overlay() const { return overlay_.get(); }

private:
    void pressed(platform::display::PointerEvent& event);
    void moved(platform::display::PointerEvent& event);
    void released(platform::display::PointerEvent& event);
    void checkDragging(double dx, double dy);
    void stopWatching();
    orvex::ui::elements::element::Element* showOverlay(std::string_view templateName);
    void removeOverlay();
    void removeOverlayOn(orvex::events::OVEvent& event);
    void removeOverlayOnOwn(orvex::events::OVEvent& event);
    void seekPointerPressed(orvex::events::OVEvent& event);
    void seekPointerMoved(orvex::events::OVEvent& event);
    void volumePointerPressed(orvex::events::OVEvent& event);
    void volumePointerMoved(orvex::events::OVEvent& event);
    void destroyed(orvex::events::OVEvent& event);

    platform::WeakRef<orvex::ui::elements::element::Element> overlay_;
    platform::display::Point pressPoint_;
    platform::display::Stage* watching_ = nullptr;
};

}  // namespace pages::theater::movie
