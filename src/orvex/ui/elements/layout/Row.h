#pragma once
// One row of a horizontal Layout. Its node's x and y are forced to "0" and its
// height to "100%" before its attributes load; its width is fixed, or automatic
// when empty. When its subtree is complete it asks its layout to share the width.

#include <string_view>

#include "orvex/ui/elements/element/Element.h"

namespace orvex::ui::elements::layout {

class Row : public element::Element {
public:
    static constexpr std::string_view TYPE = "Row";

    Row();

    bool autoWidth() const { return autoWidth_; }

private:
    void formatTemplate(events::OVEvent& event);
    void childrenCreated(events::OVEvent& event);

    bool autoWidth_ = false;
};

}  // namespace orvex::ui::elements::layout
