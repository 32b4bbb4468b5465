#pragma once
// Shows one RGBA image. Its natural size is the image's pixel size divided by
// the resolution (2 for "@2x" assets).

#include "platform/display/DisplayObject.h"
#include "platform/render/PixelBuffer.h"

namespace platform::display {

class Bitmap : public DisplayObject {
public:
    Bitmap() = default;
    explicit Bitmap(render::SharedPixels pixels, double resolution = 1.0);

    const render::SharedPixels& pixels() const { return pixels_; }
    void setPixels(render::SharedPixels pixels);
    // Image pixels per local unit.
    double resolution() const { return resolution_; }
    void setResolution(double pixelsPerUnit);
    // Linear filtering when scaled (on by default).
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool smoothing);

    Rect contentBounds() const override;
    void render(render::RenderContext& context) override;

private:
    render::SharedPixels pixels_;
    double resolution_ = 1.0;
    bool smoothing_ = true;
};

}  // namespace platform::display
