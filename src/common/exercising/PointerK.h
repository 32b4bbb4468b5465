#pragma once
// The pointer that reveals the key picture of an answered question (template
// "common.exercising.PointerK": the radio "pointerK" of group "expt1"). Its click sends
// "exsin4" (bubbling); it stays selected, and a selected radio ignores further
// clicks, so it acts once.

#include <string_view>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/radio/Radio.h"

namespace common::exercising {

class PointerK final : public orvex::ui::elements::radio::Radio {
public:
    static constexpr std::string_view TEMPLATE = "common.exercising.PointerK";
    static constexpr std::string_view NAME = "pointerK";

    PointerK();

private:
    void clicked(orvex::events::OVEvent& event);
};

}  // namespace common::exercising
