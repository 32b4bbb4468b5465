#pragma once
// The fourth level of the scroll roller: the pointer.
//
//   press ....... on the target: stops a roll and the inertia, remembers where
//   move ........ beyond the drag threshold (strictly, on either axis, in stage
//                 pixels) the drag starts; from then on the content follows the
//                 pointer, bounded, and the sampler runs
//   release ..... anywhere: a drag hands its last sampled displacement to the
//                 inertia; a press without a drag leaves the content alone
//   wheel ....... over the target: a fixed impulse of WHEEL_SPEED
//
// Only the primary button presses; pointer moves arrive merged once per frame.

#include "orvex/ui/effects/roller/AutoRolling.h"
#include "platform/display/PointerEvent.h"
#include "platform/display/Stage.h"

namespace orvex::ui::effects::roller {

class MouseChecker : public AutoRolling {
public:
    static constexpr double WHEEL_SPEED = 20;

    ~MouseChecker() override;

    bool pressed() const { return bool(stage_); }
    bool dragging() const { return dragging_; }

protected:
    MouseChecker() = default;

    // Starts (or stops) hearing presses and the wheel on the target.
    void listenTarget();
    void unlistenTarget();
    // Ends a press or a drag without inertia.
    void stopTracking();

    // The drag threshold in stage pixels.
    virtual int space() const = 0;

    platform::display::Point pointerOnStage() const override;

private:
    void onPress(platform::display::PointerEvent& event);
    void onMove(platform::display::PointerEvent& event);
    void onRelease(platform::display::PointerEvent& event);
    void onWheel(platform::display::PointerEvent& event);
    void dragTo(platform::display::Point stagePoint);
    void unlistenStage();

    platform::WeakRef<elements::element::Element> listened_;
    platform::WeakRef<platform::display::Stage> stage_;  // set while a press is tracked
    platform::display::Point pressPosition_;
    platform::display::Point grabOffset_;
    platform::display::Point lastPointer_;
    bool dragging_ = false;
};

}  // namespace orvex::ui::effects::roller
