/*
 * Draws one image at its pixel size divided by the resolution. A new image or resolution drops the
 * measured bounds as well as the drawing; smoothing can't change the box, so it only requests a
 * redraw.
 */
#include "platform/display/Bitmap.h"

namespace platform::display {

Bitmap::Bitmap(render::SharedPixels pixels, double resolution)
    : pixels_(std::move(pixels)), resolution_(resolution > 0 ? resolution : 1.0) {}

void Bitmap::setPixels(render::SharedPixels pixels) {
    if (pixels == pixels_)
        return;
    pixels_ = std::move(pixels);
    invalidate();
}

void Bitmap::setResolution(double pixelsPerUnit) {
    // The negated test also rejects NaN.
    if (!(pixelsPerUnit > 0) || pixelsPerUnit == resolution_)
        return;
    resolution_ = pixelsPerUnit;
    invalidate();
}

void Bitmap::setSmoothing(bool smoothing) {
    if (smoothing == smoothing_)
        return;
    smoothing_ = smoothing;
    invalidateDrawing();
}

Rect Bitmap::contentBounds() const {
    if (!pixels_ || pixels_->empty())
        return {};
    // An image of 200 by 100 pixels at resolution 2 measures 100 by 50 units.
    return {0, 0, pixels_->width / resolution_, pixels_->height / resolution_};
}

void Bitmap::render(render::RenderContext& context) {
    if (!pixels_ || pixels_->empty())
        return;
    context.drawImage(pixels_, contentBounds(),
                      smoothing_ ? render::Smoothing::Linear : render::Smoothing::Nearest);
}

}  // namespace platform::display
