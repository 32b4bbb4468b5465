#pragma once
// The countdown of a worked example (template "theater.example.TimeCounter").
// The label "time" shows 10 from the start. The first picture load of the example
// page ("fl2" or "fl3" heard on the parent) starts a repeating 1000 ms timer; later
// loads (other pages of the example) change nothing. Each tick takes a second off
// and shows what is left while it is 0 or more; the tick after 0 stops the timer and
// sends "exma4" (bubbling). So the continue button comes 11 seconds after the first
// picture has loaded or failed. Destroying the countdown stops its timer.

#include <string_view>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/loop/Timer.h"

namespace pages::theater::example {

class TimeCounter final : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view TEMPLATE = "theater.example.TimeCounter";
    static constexpr std::string_view LABEL = "time";
    static constexpr int SECONDS = 10;
    static constexpr platform::Millis TICK_MS = 1000;

    TimeCounter();

    int secondsLeft() const { return seconds_; }
    bool counting() const { return timer_.active(); }

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void pictureLoaded(orvex::events::OVEvent& event);
    void tick();
    void print();
    void stop(orvex::events::OVEvent& event);

    int seconds_ = SECONDS;
    bool started_ = false;
    platform::Timer timer_;
};

}  // namespace pages::theater::example
