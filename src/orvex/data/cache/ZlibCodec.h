#pragma once
// Whole-buffer compression in the zlib format (RFC 1950: header, deflate data, Adler-32).

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace orvex::data::cache {

class ZlibCodec {
public:
    ZlibCodec() = delete;

    // One complete zlib stream of `data` at the default compression level.
    static std::string compress(std::string_view data);
    // The data of one complete zlib stream; an error when `stream` is not one (bad header,
    // corrupt data, wrong checksum, cut short). Bytes after the end of the stream are ignored.
    static platform::Result<std::string> inflate(std::string_view stream);
};

}  // namespace orvex::data::cache
