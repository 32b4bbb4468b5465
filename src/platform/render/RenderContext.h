#pragma once
// What a display object draws with. The renderer walks the tree and calls
// DisplayObject::render(RenderContext&) for every visible object, with the
// context already set to that object's local space: coordinates given here are
// the object's own; transform, accumulated alpha, clipping and masks are applied
// by the renderer.
//
// To draw text crisply, rasterise it at pixelScaleX()/pixelScaleY() (target
// pixels per local unit) into a PixelBuffer, then draw that buffer into the
// local rectangle it covers: one buffer pixel lands on one target pixel.

#include "platform/display/Geometry.h"
#include "platform/render/Color.h"
#include "platform/render/PixelBuffer.h"

namespace platform::render {

enum class Smoothing { Nearest, Linear };

class RenderContext {
public:
    virtual ~RenderContext() = default;

    // Local space of the object being drawn -> target pixels.
    virtual const display::Transform& transform() const = 0;
    // Product of the alphas from the drawn root down to this object, 0..1.
    virtual double alpha() const = 0;
    double pixelScaleX() const { return transform().scaleX; }
    double pixelScaleY() const { return transform().scaleY; }

    // Draws the whole image stretched over `localDest` (object coordinates).
    virtual void drawImage(const SharedPixels& image, const display::Rect& localDest,
                           Smoothing smoothing = Smoothing::Linear) = 0;
    // Draws the part `sourcePixels` (in image pixels) of the image over `localDest`.
    virtual void drawImageRegion(const SharedPixels& image, const display::Rect& sourcePixels,
                                 const display::Rect& localDest, Smoothing smoothing = Smoothing::Linear) = 0;
    // A solid rectangle (carets, selections, backgrounds), alpha-blended.
    virtual void fillRect(const display::Rect& local, Color color) = 0;
};

}  // namespace platform::render
