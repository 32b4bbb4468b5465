#pragma once
// A member of a named group in which at most one radio is selected (tag
// "Radio"). content is "selected look;unselected look".
//
//   click ........ an enabled, unselected radio becomes selected and sends "rdo1"
//                  (bubbling; dataA its name, dataB its group); a selected one
//                  does nothing (a radio cannot be unselected by the user)
//   "rdo1" ....... heard on the stage from another radio of the group: this one
//                  drops its selection (and sends nothing)
//   "rdo2"/"rdo3"  heard on the stage with the group in dataB: enable / disable

#include <string>
#include <string_view>

#include "orvex/ui/elements/element/Element.h"
#include "orvex/ui/elements/picture/ContentShelf.h"
#include "platform/display/PointerEvent.h"

namespace orvex::ui::elements::radio {

class Radio : public element::Element {
public:
    static constexpr std::string_view TYPE = "Radio";

    Radio();

    const std::string& group() const { return group_; }
    bool enabled() const { return enabled_; }
    bool selected() const { return selected_; }

private:
    static constexpr int SELECTED_LOOK = 0;
    static constexpr int UNSELECTED_LOOK = 1;

    void applyContent(const std::string& value);
    void applyDisabled(const std::string& value);
    void applySelected(const std::string& value);
    void applyGroup(const std::string& value);
    void childrenCreated(events::OVEvent& event);
    void clicked(platform::display::PointerEvent& event);
    void otherSelected(events::OVEvent& event);
    void enableRequested(events::OVEvent& event);
    void disableRequested(events::OVEvent& event);
    void showLook(int look);
    void dropLooks(events::OVEvent& event);

    picture::ContentShelf looks_{*this};
    std::string group_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace orvex::ui::elements::radio
