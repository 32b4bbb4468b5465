#pragma once
// The third level of the scroll roller: a programmatic roll that moves the
// content towards a wanted position by a constant number of pixels per frame.
//
// The wanted position is bounded when the roll is asked for, so the smallest
// 32-bit integer means "the far end". Reaching the wanted position on either
// axis ends the roll on both. A roll sends no rolling notification.

#include "orvex/ui/effects/roller/ContentDamper.h"

namespace orvex::ui::effects::roller {

class AutoRolling : public ContentDamper {
public:
    ~AutoRolling() override;

    bool autoRolling() const { return rollingX_ || rollingY_; }
    double wantedX() const { return wantedX_; }
    double wantedY() const { return wantedY_; }
    double speed() const { return speed_; }

protected:
    AutoRolling() = default;

    // A new request replaces the wanted position and the speed of a running roll.
    void rollToX(double wanted, double speed);
    void rollToY(double wanted, double speed);
    void stopRolling();
    // One frame of the roll.
    void rollStep();

private:
    void startRolling();
    void onRollFrame(platform::display::Event& event);
    // Moves `position` one step towards `wanted`; true when it arrived.
    bool stepAxis(double position, double wanted, double& next) const;

    double wantedX_ = 0;
    double wantedY_ = 0;
    double speed_ = 0;
    bool rollingX_ = false;
    bool rollingY_ = false;
    bool listening_ = false;
};

}  // namespace orvex::ui::effects::roller
