#pragma once

#include <string_view>

#include "orvex/ui/elements/element/Element.h"

namespace pages::update {

// The page shown while the update extension updates the application on Android
// (template "update.AndroidPage"). It has no behaviour: the application stays on
// it until the extension is done, and ends when the user cancels.
class AndroidPage : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view TEMPLATE = "update.AndroidPage";
};

}  // namespace pages::update
