/*
 * Turns encoded picture bytes into RGBA pixels through SDL_image. decode() recognises the format
 * from the leading bytes, refuses data whose ending does not fit that format, and loads a surface
 * that fromSurface() checks for size and copies out. SVG takes a separate path because it can be
 * drawn at a chosen scale. Failures come back as Error values with code 0.
 */
#include "platform/image/ImageDecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace platform::image {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool startsWith(std::span<const std::uint8_t> bytes, std::string_view magic, std::size_t at = 0) {
    // The length is tested first, so memcmp() never reads past the end of short input.
    return bytes.size() >= at + magic.size() &&
           std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

// Whether `needle` occurs in the last `window` bytes with at least `after`
// bytes following it.
bool inTail(std::span<const std::uint8_t> bytes, std::string_view needle, std::size_t window,
            std::size_t after = 0) {
    if (bytes.size() < needle.size() + after)
        return false;
    const auto usable = bytes.first(bytes.size() - after);
    // For 100 bytes with window 64 and after 4, the search covers offsets 32 to 95.
    const std::size_t from = usable.size() > window ? usable.size() - window : 0;
    const auto tail = usable.subspan(from);
    // The cast matters where char is signed: '\xFF' would otherwise be -1 and never equal the byte
    // 255.
    return std::search(tail.begin(), tail.end(), needle.begin(), needle.end(), [](std::uint8_t a, char b) {
               return a == static_cast<std::uint8_t>(b);
           }) != tail.end();
}

void initialise() {
    // A loader that does not start makes its pictures fail one by one.
    static const int started = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
    (void)started;
}

Error failure(std::string message) {
    return Error{0, "image: " + std::move(message)};
}

// Takes ownership of `raw`, which must not be null, and frees it on every return.
Result<render::SharedPixels> fromSurface(SDL_Surface* raw) {
    SurfacePtr surface(raw);
    if (surface->w <= 0 || surface->h <= 0) {
        return failure("the picture is empty");
    }
    // Widened before multiplying, as 65536 x 65536 does not fit in an int. A picture of 8192 x
    // 8192 is exactly at the limit and passes.
    if (static_cast<std::int64_t>(surface->w) * surface->h > ImageDecoder::MAX_PIXELS) {
        return failure("the picture is too large");
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, which gives the four bytes
    // per pixel copied below.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        return failure(std::string("conversion failed: ") + SDL_GetError());
    }
    auto pixels = std::make_shared<render::PixelBuffer>(rgba->w, rgba->h);
    SDL_LockSurface(rgba.get());
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because SDL may pad its rows, making pitch larger than w * 4.
        std::memcpy(pixels->row(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch,
                    std::size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba.get());
    return render::SharedPixels(std::move(pixels));
}

}  // namespace

ImageFormat ImageDecoder::sniff(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n"))
        return ImageFormat::Png;
    if (startsWith(bytes, "\xFF\xD8\xFF"))
        return ImageFormat::Jpeg;
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a"))
        return ImageFormat::Gif;
    if (startsWith(bytes, "RIFF") && startsWith(bytes, "WEBP", 8))
        return ImageFormat::WebP;
    // SVG: XML text whose first element is <svg (after a declaration or comments).
    std::size_t i = startsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && std::isspace(bytes[i])) ++i;
    if (i < bytes.size() && bytes[i] == '<') {
        const std::size_t window = std::min<std::size_t>(bytes.size(), 4096);
        const std::string_view head(reinterpret_cast<const char*>(bytes.data()), window);
        // The tag may stand anywhere in the first 4096 bytes; behind a longer prologue it is not
        // seen and the format stays Unknown.
        if (head.find("<svg") != std::string_view::npos)
            return ImageFormat::Svg;
    }
    return ImageFormat::Unknown;
}

bool ImageDecoder::looksComplete(std::span<const std::uint8_t> bytes, ImageFormat format) {
    switch (format) {
        case ImageFormat::Png:
            return inTail(bytes, "IEND", 64, 4);  // the end chunk with its checksum
        case ImageFormat::Jpeg:
            // FF D9 cannot occur inside entropy-coded data, so it marks the real end;
            // some writers append a little after it.
            return inTail(bytes, "\xFF\xD9", 4096);
        case ImageFormat::Gif:
            // The trailer byte may have up to 15 stray bytes after it.
            return inTail(bytes, "\x3B", 16);
        case ImageFormat::WebP: {
            if (bytes.size() < 12)
                return false;
            // The little-endian size at offset 4 leaves out the first 8 bytes: 24 01 00 00 is 292,
            // so 300 bytes must be present. Extra bytes are accepted, and the 64-bit sum cannot
            // wrap.
            const std::uint32_t riff = std::uint32_t(bytes[4]) | std::uint32_t(bytes[5]) << 8 |
                                       std::uint32_t(bytes[6]) << 16 | std::uint32_t(bytes[7]) << 24;
            return std::uint64_t(riff) + 8 <= bytes.size();
        }
        case ImageFormat::Svg:
            return inTail(bytes, "</svg", 4096);
        case ImageFormat::Unknown:
            // No ending is known for these, so the loader decides.
            return true;
    }
    return true;
}

Result<render::SharedPixels> ImageDecoder::decode(std::span<const std::uint8_t> bytes) {
    return decode(bytes, 1.0);
}

Result<render::SharedPixels> ImageDecoder::decode(std::string_view bytes) {
    return decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 1.0);
}

Result<render::SharedPixels> ImageDecoder::decode(std::span<const std::uint8_t> bytes, double scale) {
    if (bytes.empty()) {
        return failure("no data");
    }
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return failure("the picture is too large");
    }
    initialise();
    const ImageFormat format = sniff(bytes);
    if (!looksComplete(bytes, format)) {
        return failure("the picture is truncated");
    }
    // The stream reads the caller's bytes in place. Each load opens a new one, because the first
    // SVG load has already consumed its stream.
    const auto open = [&] { return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())); };
    if (format == ImageFormat::Svg) {
        SDL_RWops* source = open();
        SurfacePtr natural(IMG_LoadSVG_RW(source));
        SDL_RWclose(source);
        if (!natural) {
            return failure(std::string("undecodable SVG: ") + IMG_GetError());
        }
        // Written as !(scale > 0) so that NaN also ends up at the natural size.
        if (!(scale > 0) || !std::isfinite(scale) || scale == 1.0) {
            return fromSurface(natural.release());
        }
        // Rounded up so a fraction of a pixel is not cut off: 15 wide at 0.5 becomes 8. The limit
        // is tested on doubles before the casts, so a huge scale is refused before it could
        // overflow an int or allocate a surface.
        const double w = std::ceil(natural->w * scale), h = std::ceil(natural->h * scale);
        if (w * h > static_cast<double>(MAX_PIXELS)) {
            return failure("the picture is too large");
        }
        source = open();
        SDL_Surface* sized = IMG_LoadSizedSVG_RW(source, static_cast<int>(w), static_cast<int>(h));
        SDL_RWclose(source);
        if (!sized) {
            return failure(std::string("undecodable SVG: ") + IMG_GetError());
        }
        return fromSurface(sized);
    }
    // The 1 makes SDL_image close the stream, even on failure; the SVG loaders leave that to the
    // caller.
    SDL_Surface* surface = IMG_Load_RW(open(), 1);
    if (!surface) {
        return failure(std::string("undecodable picture: ") + IMG_GetError());
    }
    return fromSurface(surface);
}

}  // namespace platform::image
