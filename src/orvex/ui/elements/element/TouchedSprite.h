#pragma once
// Level 8 of the element chain: mouse="true" makes the element send the pointer
// events "ms1" (over), "ms2" (out), "ms3" (pressed), "ms4" (released) and "ms5"
// (clicked), all bubbling. It listens on itself, so its descendants' pointer
// notifications count too. A release is a click when this element saw the press
// that started the gesture and the release lies within half the click tolerance
// SPACE of it, in x and in y (bounds included): a press that turned into a scroll
// drag does not click, and neither does the release of a press that never reached
// the element (one swallowed by an open pop-click list, say). The press is
// forgotten at the gesture's release, wherever that lands.

#include <optional>
#include <string>

#include "orvex/ui/elements/element/ClippedSprite.h"
#include "platform/display/PointerEvent.h"

namespace orvex::ui::elements::element {

class TouchedSprite : public ClippedSprite {
public:
    // The drag threshold shared by the scroll roller, buttons and this level:
    // int(15 * dots per inch / 72 / the document's horizontal display scale).
    // Computed on first use and kept once it is at least 1.
    static int SPACE();
    // Computes SPACE again at its next use (the screen or the display scale changed).
    static void forgetSpace();

    bool touchEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled);

protected:
    TouchedSprite();

private:
    void applyMouse(const std::string& value);
    void pointerOver(platform::display::PointerEvent& event);
    void pointerOut(platform::display::PointerEvent& event);
    void pointerDown(platform::display::PointerEvent& event);
    void pointerUp(platform::display::PointerEvent& event);
    void gestureEnded(platform::display::PointerEvent& event);
    void forgetPress();

    bool enabled_ = false;
    // The stage position of the press that started the current gesture on this
    // element; none between gestures.
    std::optional<platform::display::Point> press_;
};

}  // namespace orvex::ui::elements::element
