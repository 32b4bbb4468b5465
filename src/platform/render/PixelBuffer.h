#pragma once
// An RGBA image in memory: what image decoding produces, what Bitmap shows and
// what a text field rasterises into.
//
// Layout: rows top to bottom, `stride` bytes apart; each pixel is four bytes
// R, G, B, A in that order (straight, not premultiplied alpha).
// Share decoded images as std::shared_ptr<const PixelBuffer>: the renderer keeps
// one texture per buffer object, so treat a shared buffer as immutable and make a
// new buffer when the picture changes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Color.h"

namespace platform::render {

struct PixelBuffer {
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes per row, at least width * 4
    std::vector<std::uint8_t> pixels;

    PixelBuffer() = default;
    // Transparent black, tightly packed.
    PixelBuffer(int w, int h) : width(w), height(h), stride(w * 4), pixels(std::size_t(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* row(int y) { return pixels.data() + std::size_t(y) * stride; }
    const std::uint8_t* row(int y) const { return pixels.data() + std::size_t(y) * stride; }
    Color at(int x, int y) const {
        const std::uint8_t* p = row(y) + std::size_t(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, Color c) {
        std::uint8_t* p = row(y) + std::size_t(x) * 4;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    void fill(Color c) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) set(x, y, c);
    }

    static std::shared_ptr<const PixelBuffer> solid(int w, int h, Color c) {
        auto buffer = std::make_shared<PixelBuffer>(w, h);
        buffer->fill(c);
        return buffer;
    }
};

using SharedPixels = std::shared_ptr<const PixelBuffer>;

}  // namespace platform::render
