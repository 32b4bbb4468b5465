#pragma once
// One column of a vertical Layout: x and y forced to "0", width to "100%"; an
// empty height is automatic. When complete it asks its layout to share the height.

#include <string_view>

#include "orvex/ui/elements/element/Element.h"

namespace orvex::ui::elements::layout {

class Column : public element::Element {
public:
    static constexpr std::string_view TYPE = "Column";

    Column();

    bool autoHeight() const { return autoHeight_; }

private:
    void formatTemplate(events::OVEvent& event);
    void childrenCreated(events::OVEvent& event);

    bool autoHeight_ = false;
};

}  // namespace orvex::ui::elements::layout
