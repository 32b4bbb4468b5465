/*
 * Builds the bytes front to back: fixed headers first, then seeded filler up to the wanted size.
 */
#include "support/Mp4Bytes.h"

#include <cstdint>
#include <functional>

namespace test {

namespace {

void box(std::string& out, std::uint32_t length, const char* type) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((length >> shift) & 0xFF));
    out.append(type, 4);
}

}  // namespace

std::string mp4Bytes(const std::string& seed, std::size_t size) {
    if (size < MP4_SMALLEST)
        size = MP4_SMALLEST;
    std::string bytes;
    bytes.reserve(size);
    box(bytes, 16, "ftyp");
    // The length is explicit because the text holds zero bytes.
    bytes.append("isom\0\0\2\0", 8);
    box(bytes, 16, "moov");
    box(bytes, 8, "free");
    // For size 4000, 32 bytes stand so far, so the length is 3968, this box's own 8-byte header
    // included.
    box(bytes, std::uint32_t(size - bytes.size()), "mdat");
    std::size_t state = std::hash<std::string>{}(seed);
    while (bytes.size() < size) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        bytes.push_back(char(state >> 56));
    }
    return bytes;
}

}  // namespace test
