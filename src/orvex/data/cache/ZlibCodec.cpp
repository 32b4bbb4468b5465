#include "orvex/data/cache/ZlibCodec.h"

#include <zlib.h>

#include <climits>
#include <stdexcept>

namespace orvex::data::cache {

std::string ZlibCodec::compress(std::string_view data) {
    // NOTE: table payloads are far below 4 GiB, the limit of zlib's uLong on some
    // platforms; compressBound covers the worst case so compress2 cannot run short.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    int status =
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
    if (status != Z_OK)
        throw std::runtime_error("zlib compress2 failed");
    out.resize(size);
    return out;
}

platform::Result<std::string> ZlibCodec::inflate(std::string_view stream) {
    if (stream.size() > UINT_MAX)
        return platform::Error{0, "compressed data too large"};
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return platform::Error{0, "zlib inflateInit failed"};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());

    std::string out;
    char chunk[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = ::inflate(&z, Z_NO_FLUSH);
        if (status == Z_OK || status == Z_STREAM_END) {
            out.append(chunk, sizeof chunk - z.avail_out);
        }
        // All input used and no end seen: the stream is cut short.
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            status = Z_BUF_ERROR;
    }
    std::string message = "not a complete zlib stream";
    if (z.msg)
        message += std::string(": ") + z.msg;
    inflateEnd(&z);
    if (status == Z_STREAM_END)
        return out;
    return platform::Error{status, message};
}

}  // namespace orvex::data::cache
