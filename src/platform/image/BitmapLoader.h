#pragma once
// Decoded pictures as display objects: what a remote picture becomes.

#include <memory>
#include <string_view>

#include "platform/Result.h"
#include "platform/display/Bitmap.h"

namespace platform::image {

enum class Smoothing { Off, On };

class BitmapLoader {
public:
    // A Bitmap of the picture in `bytes` (any format ImageDecoder reads), drawn
    // with linear filtering when scaled if smoothing is on; an error value for
    // a broken or truncated picture.
    static Result<std::unique_ptr<display::Bitmap>> fromBytes(std::string_view bytes, Smoothing smoothing,
                                                              double resolution = 1.0);
};

}  // namespace platform::image
