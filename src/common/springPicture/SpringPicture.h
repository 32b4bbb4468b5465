#pragma once
// A picture that springs a newly arrived remote picture: it appears at
// sin(0.425 pi) of its size, centred in its full-size box, and grows to full size
// as the angle advances by 0.02 rad a frame; at pi/2 (the twelfth frame) it
// stands at full size at 0,0. Each arrival restarts the spring.

#include <string_view>

#include "orvex/ui/elements/picture/Picture.h"

namespace common::springPicture {

class SpringPicture : public orvex::ui::elements::picture::Picture {
public:
    static constexpr double START_ANGLE = 1.335176877775662;  // 0.425 pi
    static constexpr double ANGLE_STEP = 0.02;

    SpringPicture();

    double angle() const { return angle_; }
    bool springing() const { return springing_; }
    double fullWidth() const { return fullWidth_; }
    double fullHeight() const { return fullHeight_; }

protected:
    void onPictureArrived() override;

private:
    void onFrame(platform::display::Event& event);
    void placeAt(double scale);
    void stopSpring();
    void dropSpring(orvex::events::OVEvent& event);

    double angle_ = 0;
    double fullWidth_ = 0;
    double fullHeight_ = 0;
    bool springing_ = false;
};

}  // namespace common::springPicture
