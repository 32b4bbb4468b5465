#pragma once
// A card the pointer can carry: pressing its button turns its x and y into plain
// numbers (its current place) so that it follows the pointer; releasing anywhere sends
// "lgn2" and, when the card is still on the display tree afterwards, puts the
// remembered x and y texts back, which returns it to its slot.

#include <optional>
#include <string>

#include "orvex/ui/elements/element/Element.h"
#include "platform/display/Geometry.h"
#include "platform/display/PointerEvent.h"

namespace pages::login::history {

class Dragger : public orvex::ui::elements::element::Element {
public:
    bool dragging() const { return dragging_; }

protected:
    Dragger();

private:
    void pressed(orvex::events::OVEvent& event);
    void moved(platform::display::PointerEvent& event);
    void released(platform::display::PointerEvent& event);
    // The stage point in the parent's coordinates.
    platform::display::Point inParent(platform::display::Point stagePoint) const;
    static std::string numberText(double value);

    bool dragging_ = false;
    std::optional<std::string> xText_;
    std::optional<std::string> yText_;
    platform::display::Point offset_;
    platform::display::Stage* stage_ = nullptr;
};

}  // namespace pages::login::history
