#pragma once
// Decodes pictures from memory (PNG, JPEG, GIF, WebP, SVG and whatever else
// SDL_image reads) into RGBA pixel buffers. A broken or truncated picture is
// an error value, never a crash and never a half-grey picture.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Result.h"
#include "platform/render/PixelBuffer.h"

namespace platform::image {

enum class ImageFormat { Unknown, Png, Jpeg, Gif, WebP, Svg };

class ImageDecoder {
public:
    // Decoded pictures larger than this many pixels are refused.
    static constexpr std::int64_t MAX_PIXELS = 64ll * 1024 * 1024;

    static Result<render::SharedPixels> decode(std::span<const std::uint8_t> bytes);
    static Result<render::SharedPixels> decode(std::string_view bytes);
    // SVG drawn at `scale` times its own size (shapes only: SVG text is not drawn);
    // other formats ignore the scale.
    static Result<render::SharedPixels> decode(std::span<const std::uint8_t> bytes, double scale);

    static ImageFormat sniff(std::span<const std::uint8_t> bytes);
    // Whether the container ends where its format says it must (catches
    // truncation that the decoders themselves let through).
    static bool looksComplete(std::span<const std::uint8_t> bytes, ImageFormat format);
};

}  // namespace platform::image
