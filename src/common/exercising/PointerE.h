#pragma once
// The pointer that reveals the explanation picture of an answered question (template
// "common.exercising.PointerE": the radio "pointerE" of group "expt2"). Its click sends
// "exsin5" (bubbling); it stays selected, and a selected radio ignores further
// clicks, so it acts once.

#include <string_view>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/radio/Radio.h"

namespace common::exercising {

class PointerE final : public orvex::ui::elements::radio::Radio {
public:
    static constexpr std::string_view TEMPLATE = "common.exercising.PointerE";
    static constexpr std::string_view NAME = "pointerE";

    PointerE();

private:
    void clicked(orvex::events::OVEvent& event);
};

}  // namespace common::exercising
