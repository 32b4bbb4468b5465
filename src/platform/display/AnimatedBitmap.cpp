/*
 * Plays a list of images: a repeating timer calls step(), which advances a 1-based frame number
 * and requests a redraw, and render() draws the frame with that number. Being in play is nothing
 * more than the timer being active, so starting goes through restartTimer() and halting through
 * stop(). Changes that can alter the box call invalidate(); changes of the picture alone call
 * invalidateDrawing(), which keeps the measured bounds.
 */
#include "platform/display/AnimatedBitmap.h"

#include <algorithm>
#include <cmath>

namespace platform::display {

AnimatedBitmap::AnimatedBitmap(std::vector<render::SharedPixels> frames, double framesPerSecond,
                               double resolution)
    : frames_(std::move(frames)),
      currentFrame_(frames_.empty() ? 0 : 1),
      frameRate_(framesPerSecond > 0 ? framesPerSecond : 24),
      resolution_(resolution > 0 ? resolution : 1.0) {}

AnimatedBitmap::~AnimatedBitmap() {
    stop();
}

void AnimatedBitmap::onDestroy() {
    stop();
}

void AnimatedBitmap::setFrameRate(double framesPerSecond) {
    // Written as a negation so that NaN is turned away too.
    if (!(framesPerSecond > 0) || framesPerSecond == frameRate_)
        return;
    frameRate_ = framesPerSecond;
    if (playing())
        restartTimer();
}

void AnimatedBitmap::setFrames(std::vector<render::SharedPixels> frames) {
    frames_ = std::move(frames);
    // Keeps the position where it can: frame 8 becomes 5 when only five frames are left, and 0
    // becomes 1 when an empty animation gets its first frames.
    currentFrame_ = frames_.empty() ? 0 : std::clamp(currentFrame_, 1, totalFrames());
    if (frames_.size() < 2)
        stop();
    invalidate();
}

void AnimatedBitmap::play() {
    if (playing() || frames_.size() < 2 || destroyed())
        return;
    restartTimer();
}

void AnimatedBitmap::stop() {
    timer_.stop();  // also when the loop is gone already (objects released at process exit)
}

void AnimatedBitmap::gotoAndStop(int frame) {
    stop();
    if (frames_.empty())
        return;
    int clamped = std::clamp(frame, 1, totalFrames());
    if (clamped == currentFrame_)
        return;
    currentFrame_ = clamped;
    invalidateDrawing();  // every frame has the first one's box
}

void AnimatedBitmap::gotoAndPlay(int frame) {
    gotoAndStop(frame);
    play();
}

void AnimatedBitmap::setResolution(double pixelsPerUnit) {
    if (!(pixelsPerUnit > 0) || pixelsPerUnit == resolution_)
        return;
    resolution_ = pixelsPerUnit;
    invalidate();
}

void AnimatedBitmap::setSmoothing(bool smoothing) {
    if (smoothing == smoothing_)
        return;
    smoothing_ = smoothing;
    invalidateDrawing();
}

void AnimatedBitmap::restartTimer() {
    // Whole milliseconds: 24 frames a second give 41.67, rounded to 42. Rates above 2000 would
    // round to 0, so the period is held at 1 or more.
    Millis period = std::max<Millis>(1, Millis(std::lround(1000.0 / frameRate_)));
    timer_.start(period, TimerRepeat::Repeat, [this] { step(); });
}

void AnimatedBitmap::step() {
    if (currentFrame_ < totalFrames()) {
        ++currentFrame_;
    } else if (looping_) {
        currentFrame_ = 1;
    } else {
        // Stopped before the event goes out, so a handler finds playing() false and its call to
        // play() is not ignored. The last frame stays shown.
        stop();
        Event complete{std::string(COMPLETE)};
        dispatchEvent(complete);
        return;
    }
    invalidateDrawing();
}

Rect AnimatedBitmap::contentBounds() const {
    // Sized by the first frame, so the box does not jump between frames.
    if (frames_.empty() || !frames_.front())
        return {};
    return {0, 0, frames_.front()->width / resolution_, frames_.front()->height / resolution_};
}

void AnimatedBitmap::render(render::RenderContext& context) {
    if (currentFrame_ < 1 || currentFrame_ > totalFrames())
        return;
    const auto& frame = frames_[std::size_t(currentFrame_ - 1)];
    if (!frame || frame->empty())
        return;
    context.drawImage(frame, contentBounds(),
                      smoothing_ ? render::Smoothing::Linear : render::Smoothing::Nearest);
}

}  // namespace platform::display
