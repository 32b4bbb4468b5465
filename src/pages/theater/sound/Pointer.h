#pragma once
// The knob of the volume board (template "theater.sound.Pointer", a Button). The level of a
// volume v is y = (1 - v) x track height + track top; the level picture "duration2" fills the
// track from the knob down. Track ("duration1"), level picture and mute pin ("mute") are the
// board's, taken once the knob's children exist.
//
//   pressed ...... "sond6"; dragging "sond7" (volumn); released "sond3" (volumn)
//   "sond3" ...... at the stage (its own, a gesture's, a key's): leaves muting, goes there
//   mute pin ..... selected: muted, the knob at 0 and not draggable, "sond4";
//                  unselected: back to volumn, "sond5" (volumn)
//   "sond4" / "sond5" from anyone else (the keyboard's M): the same state, pin shown
//                  accordingly, without a further request

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/button/Button.h"
#include "platform/WeakRef.h"
#include "platform/display/Geometry.h"
#include "platform/display/PointerEvent.h"

namespace orvex::ui::elements::pin {
class Pin;
}

namespace platform::display {
class Stage;
}

namespace pages::theater::sound {

class Pointer : public orvex::ui::elements::button::Button {
public:
    Pointer();

    double volumn() const { return volumn_; }
    bool muted() const { return muted_; }
    double top() const { return top_; }
    double bottom() const { return bottom_; }
    // The knob's y for a volume.
    double levelOf(double volume) const;

private:
    void takeTrack(orvex::events::OVEvent& event);
    void pressed(orvex::events::OVEvent& event);
    void moved(platform::display::PointerEvent& event);
    void released(platform::display::PointerEvent& event);
    void volumeSet(orvex::events::OVEvent& event);
    void muteSelected(orvex::events::OVEvent& event);
    void muteUnselected(orvex::events::OVEvent& event);
    void mutedElsewhere(orvex::events::OVEvent& event);
    void unmutedElsewhere(orvex::events::OVEvent& event);
    void setMuted(bool muted);
    void place(double y);
    void stopWatching();

    double top_ = 0;
    double bottom_ = 0;
    double trackHeight_ = 0;
    double volumn_ = 1;
    bool muted_ = false;
    platform::WeakRef<orvex::ui::elements::element::Element> level_;
    platform::WeakRef<orvex::ui::elements::pin::Pin> mute_;
    platform::display::Point offset_;
    platform::display::Stage* watching_ = nullptr;
};

}  // namespace pages::theater::sound
