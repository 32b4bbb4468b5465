#pragma once
// Shares one dimension among its rows (direction "-", side by side) or columns
// ("|" or no direction, stacked): fixed-size ones keep their size, automatic
// ones (an empty width or height) share what is left equally, and each stands
// after the previous one. Sharing runs when a row ("lyo1") or column ("lyo2")
// is complete and on every size change in the layout's direction; children
// that are not rows (columns) are left alone.

#include <string>
#include <string_view>

#include "orvex/ui/elements/element/Element.h"

namespace orvex::ui::elements::layout {

class Layout : public element::Element {
public:
    static constexpr std::string_view TYPE = "Layout";
    static constexpr int DIRECTION_HORIZONTAL = 1;
    static constexpr int DIRECTION_VERTICAL = -1;

    Layout();

    int direction() const { return direction_; }

    void updateChildrenWidth() override;
    void updateChildrenHeight() override;

    void shareWidth();
    void shareHeight();

private:
    void applyDirection(const std::string& value);
    void addedToStage(events::OVEvent& event);
    void rowCompleted(events::OVEvent& event);
    void columnCompleted(events::OVEvent& event);

    int direction_ = DIRECTION_VERTICAL;
};

}  // namespace orvex::ui::elements::layout
