#pragma once
// Draws a laid-out text into an RGBA pixel buffer at the layout's scale.

#include <cstdint>

#include "platform/render/PixelBuffer.h"
#include "platform/text/TextLayout.h"

namespace platform::text {

class TextRasterizer {
public:
    // A buffer just large enough for the text (at least 1 by 1 pixel).
    static render::PixelBuffer rasterize(const TextLayout& layout);
    // Draws over what `target` holds, the text's box at (offsetX, offsetY);
    // whatever falls outside the target is clipped.
    static void draw(const TextLayout& layout, render::PixelBuffer& target, int offsetX, int offsetY);
    // Blends a rectangle of colour 0xRRGGBB with opacity `alpha` (0..255), clipped.
    static void fillRect(render::PixelBuffer& target, int x, int y, int w, int h, std::uint32_t color,
                         unsigned alpha);
};

}  // namespace platform::text
