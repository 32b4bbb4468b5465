#pragma once
// Sees every framework event (OVEvent), from elements and from other senders
// such as file loaders, and tells the observer of each before any listener hears
// it. One tap at a time: it owns the platform dispatcher's observer.

#include <functional>
#include <string>
#include <vector>

#include "orvex/events/OVEvent.h"
#include "platform/display/Stage.h"

namespace drive {

class EventTap {
public:
    using Observer = std::function<void(const orvex::events::OVEvent&)>;

    EventTap(platform::display::Stage& stage, Observer observer);
    ~EventTap();
    EventTap(const EventTap&) = delete;
    EventTap& operator=(const EventTap&) = delete;

    // "event TYPE origin=NAME dataA=… dataB=…" (texts quoted, long values cut).
    static std::string describe(const orvex::events::OVEvent& event);

private:
    Observer observer_;
};

}  // namespace drive
