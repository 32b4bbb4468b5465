/*
 * Animates a picture's size along a sine curve. An arrival stores the full size and resets the
 * angle, each frame advances the angle, and placeAt turns its sine into size and position until
 * the frame handler is detached at the end or on destruction.
 */
#include "common/springPicture/SpringPicture.h"

#include <cmath>
#include <numbers>

namespace common::springPicture {

using platform::display::Event;

SpringPicture::SpringPicture() {
    onDestroy(this, &SpringPicture::dropSpring);
}

void SpringPicture::onPictureArrived() {
    auto* picture = content();
    if (picture == nullptr)
        return;
    angle_ = START_ANGLE;
    // Taken before placeAt shrinks the picture: every frame scales from these sizes, so the
    // factors don't multiply up.
    fullWidth_ = picture->width();
    fullHeight_ = picture->height();
    placeAt(std::sin(angle_));
    if (!springing_) {
        springing_ = true;
        attachEvent(Event::ENTER_FRAME, this, &SpringPicture::onFrame);
    }
}

void SpringPicture::onFrame(Event&) {
    angle_ += ANGLE_STEP;
    if (angle_ < std::numbers::pi / 2) {
        placeAt(std::sin(angle_));
    } else {
        stopSpring();
        placeAt(1);
    }
}

void SpringPicture::placeAt(double scale) {
    auto* picture = content();
    if (picture == nullptr)
        return;
    // At scale 0.97 a width of 200 becomes 194 and x becomes 3, which keeps the centre still.
    const double w = fullWidth_ * scale;
    const double h = fullHeight_ * scale;
    picture->setWidth(w);
    picture->setHeight(h);
    picture->setPosition((fullWidth_ - w) / 2, (fullHeight_ - h) / 2);
}

void SpringPicture::stopSpring() {
    if (!springing_)
        return;
    springing_ = false;
    detachEvent(Event::ENTER_FRAME, this, &SpringPicture::onFrame);
}

void SpringPicture::dropSpring(orvex::events::OVEvent&) {
    stopSpring();
}

}  // namespace common::springPicture
