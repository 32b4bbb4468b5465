#pragma once
// Sees the framework's events (OVEvent) that run through the display tree, and
// tells the observer of each before any element hears it.
//
// NOTE: the framework has no hook for every event yet, so the tap listens in the
// capture phase on the stage for every code the application's event tables can
// hold (each known prefix with the numbers 1 to MAX_NUMBER). It therefore sees
// the events sent from elements of the display tree, which is where the
// application sends its events from.

#include <functional>
#include <string>
#include <vector>

#include "orvex/events/OVEvent.h"
#include "platform/display/Stage.h"

namespace drive {

class EventTap {
public:
    using Observer = std::function<void(const orvex::events::OVEvent&)>;

    static constexpr int MAX_NUMBER = 40;

    EventTap(platform::display::Stage& stage, Observer observer);
    ~EventTap();
    EventTap(const EventTap&) = delete;
    EventTap& operator=(const EventTap&) = delete;

    // Every type the tap listens to.
    static std::vector<std::string> types();

    // "event TYPE origin=NAME dataA=… dataB=…" (texts quoted, long values cut).
    static std::string describe(const orvex::events::OVEvent& event);

private:
    platform::display::Stage& stage_;
    Observer observer_;
};

}  // namespace drive
