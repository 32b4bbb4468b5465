#pragma once
// The push button (tag "Button"): one graphic asset (content), reporting by
// its name, all bubbling:
//
//   "btn1" pressed, "btn2" released, "btn3" clicked: a press and release on the
//   button that moved no more than SPACE / 2 (the roller's drag threshold) in x
//   and in y, so a press that became a scroll does not click. Only a press the
//   button heard while enabled can click: the release of a press swallowed on the
//   way (by an open pop-click list) does not, and the press is forgotten at the
//   gesture's release, wherever that lands.
//
// "btn4" / "btn5" reaching the stage with this button's name enable / disable
// every button of that name. A disabled button keeps its look and sends nothing.

#include <optional>
#include <string>
#include <string_view>

#include "orvex/ui/elements/element/Element.h"
#include "platform/display/PointerEvent.h"

namespace orvex::ui::elements::button {

class Button : public element::Element {
public:
    static constexpr std::string_view TYPE = "Button";

    Button();

    bool enabled() const { return enabled_; }

private:
    void applyContent(const std::string& value);
    void applyDisabled(const std::string& value);
    void childrenCreated(events::OVEvent& event);
    void pressed(platform::display::PointerEvent& event);
    void released(platform::display::PointerEvent& event);
    void clicked(platform::display::PointerEvent& event);
    void gestureEnded(platform::display::PointerEvent& event);
    void enableRequested(events::OVEvent& event);
    void disableRequested(events::OVEvent& event);

    bool enabled_ = true;
    // The stage position of the press of the current gesture, heard while enabled.
    std::optional<platform::display::Point> press_;
    // Handed over by the release on the button to the click that follows it.
    std::optional<platform::display::Point> releasedPress_;
};

}  // namespace orvex::ui::elements::button
