#pragma once
// Numbered frames played at a frame rate. Frames are numbered from 1, as in the
// asset folders (001@2x.png is frame 1). Playing advances on a loop timer; a
// stopped animation costs nothing.

#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/loop/Timer.h"
#include "platform/render/PixelBuffer.h"

namespace platform::display {

class AnimatedBitmap : public DisplayObject {
public:
    static constexpr std::string_view COMPLETE = "animationComplete";  // a non-looping play reached the end

    AnimatedBitmap() = default;
    explicit AnimatedBitmap(std::vector<render::SharedPixels> frames, double framesPerSecond = 24,
                            double resolution = 1.0);
    ~AnimatedBitmap() override;

    int totalFrames() const { return int(frames_.size()); }
    int currentFrame() const { return currentFrame_; }  // 1..totalFrames(), 0 when there are no frames
    bool playing() const { return timer_.active(); }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double framesPerSecond);
    // Wraps to frame 1 after the last (default) or stops there.
    bool looping() const { return looping_; }
    void setLooping(bool looping) { looping_ = looping; }
    void setFrames(std::vector<render::SharedPixels> frames);

    void play();
    void stop();
    // Out-of-range frames are clamped.
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);

    double resolution() const { return resolution_; }
    void setResolution(double pixelsPerUnit);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool smoothing);

    Rect contentBounds() const override;
    void render(render::RenderContext& context) override;

protected:
    void onDestroy() override;

private:
    void step();
    void restartTimer();

    std::vector<render::SharedPixels> frames_;
    int currentFrame_ = 0;
    double frameRate_ = 24;
    double resolution_ = 1.0;
    bool looping_ = true;
    bool smoothing_ = true;
    Timer timer_;
};

}  // namespace platform::display
