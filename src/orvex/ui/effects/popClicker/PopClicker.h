#pragma once
// The "PopClick" effect: makes its element modal. While it lives, presses and
// hovering outside the element reach nothing else (they are stopped at the
// stage, in the capture phase, before any element sees them), and a press
// outside is reported to the element as "ms6" (not bubbling). Releases and
// clicks pass.

#include <string>
#include <string_view>

#include "orvex/ui/effects/IEffect.h"
#include "platform/WeakRef.h"
#include "platform/display/PointerEvent.h"
#include "platform/display/Stage.h"

namespace orvex::ui::effects::popClicker {

class PopClicker : public IEffect {
public:
    static constexpr std::string_view NAME = "PopClick";

    explicit PopClicker(const std::string& parameter = {});
    ~PopClicker() override;

    void addTarget(elements::element::Element& element) override;
    void destroy() override;

    bool active() const { return bool(stage_); }

private:
    void listenStage(platform::display::Stage& stage);
    void onJoinedStage(platform::display::Event& event);
    // True for a pointer event aimed at something other than the element or its descendants.
    bool outside(const platform::display::PointerEvent& event) const;
    void onPress(platform::display::PointerEvent& event);
    void onHover(platform::display::PointerEvent& event);

    platform::WeakRef<elements::element::Element> element_;
    platform::WeakRef<platform::display::Stage> stage_;
};

}  // namespace orvex::ui::effects::popClicker
