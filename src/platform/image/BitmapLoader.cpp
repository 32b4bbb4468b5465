/*
 * Decodes picture bytes and wraps the pixels in a Bitmap with its resolution and smoothing,
 * handing a decoding error through unchanged.
 */
#include "platform/image/BitmapLoader.h"

#include "platform/image/ImageDecoder.h"

namespace platform::image {

Result<std::unique_ptr<display::Bitmap>> BitmapLoader::fromBytes(std::string_view bytes, Smoothing smoothing,
                                                                 double resolution) {
    auto decoded = ImageDecoder::decode(bytes);
    if (!decoded) {
        return decoded.error();
    }
    // A resolution of zero, below zero or NaN becomes 1.
    auto bitmap =
        std::make_unique<display::Bitmap>(std::move(decoded).value(), resolution > 0 ? resolution : 1.0);
    bitmap->setSmoothing(smoothing == Smoothing::On);
    return bitmap;
}

}  // namespace platform::image
