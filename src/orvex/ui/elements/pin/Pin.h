#pragma once
// A toggle (tag "Pin"): check box, expand/collapse grip, play/pause, mute.
// content is "unselected look;selected look".
//
//   click ........ selected: unSelect and send "pin2"; else select and send
//                  "pin1" (bubbling, dataA its name); sent even while disabled,
//                  when the state does not change
//   "pin3"/"pin4"  heard on the stage with this pin's name: enable / disable

#include <string>
#include <string_view>

#include "orvex/ui/elements/element/Element.h"
#include "orvex/ui/elements/picture/ContentShelf.h"
#include "platform/display/PointerEvent.h"

namespace orvex::ui::elements::pin {

class Pin : public element::Element {
public:
    static constexpr std::string_view TYPE = "Pin";

    Pin();

    bool enabled() const { return enabled_; }
    bool selected() const { return selected_; }
    // Enabled and not selected: becomes selected and shows so. No event.
    void select();
    // Enabled and selected: becomes unselected and shows so. No event.
    void unSelect();

private:
    static constexpr int UNSELECTED_LOOK = 0;
    static constexpr int SELECTED_LOOK = 1;

    void applyContent(const std::string& value);
    void applyDisabled(const std::string& value);
    void applySelected(const std::string& value);
    void childrenCreated(events::OVEvent& event);
    void clicked(platform::display::PointerEvent& event);
    void enableRequested(events::OVEvent& event);
    void disableRequested(events::OVEvent& event);
    void showLook(int look);
    void dropLooks(events::OVEvent& event);

    picture::ContentShelf looks_{*this};
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace orvex::ui::elements::pin
