#pragma once
// The "Rolling" effect: kinetic scrolling of an element's content inside it.
//
//   effects="Rolling:|" ... vertical ("|"), horizontal ("-"), both ("+" or
//                           anything else); the element is the viewport (give it
//                           clipping), its child "content" (else its first child)
//                           is what moves
//   heard on the element .. "eefc1" back to 0,0; "eefc2"/"eefc3" roll to a
//                           position (dataA) at a speed (dataB, pixels per frame)
//   sent by the element ... "elm8" (not bubbling, dataA: the content) after each
//                           drag move and inertia step
//
// The levels below: VelocityLogger (10 ms pointer sampler) -> ContentDamper
// (bounds, inertia) -> AutoRolling (programmatic rolls) -> MouseChecker (press,
// drag, release, wheel) -> Roller (threshold, requests, the effect interface).

#include <string>
#include <string_view>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/effects/IEffect.h"
#include "orvex/ui/effects/roller/MouseChecker.h"

namespace orvex::ui::effects::roller {

class Roller : public MouseChecker, public IEffect {
public:
    static constexpr std::string_view NAME = "Rolling";

    // The drag threshold of every roller and of buttons (stage pixels):
    // int(15 * dots per inch / 72 / the document's horizontal display scale).
    static int SPACE();

    explicit Roller(const std::string& parameter = {});
    ~Roller() override;

    void addTarget(elements::element::Element& element) override;
    void destroy() override;

protected:
    int space() const override { return SPACE(); }

private:
    void onRollToStartingPoint(events::OVEvent& event);
    void onRollToX(events::OVEvent& event);
    void onRollToY(events::OVEvent& event);
    void stopEverything();

    platform::WeakRef<elements::element::Element> listened_;
};

}  // namespace orvex::ui::effects::roller
