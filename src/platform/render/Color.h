#pragma once

#include <cstdint>

namespace platform::render {

// Straight (not premultiplied) 8-bit RGBA.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    // 0xRRGGBB, opaque.
    static constexpr Color rgb(std::uint32_t rgb) {
        return {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform::render
