/*
 * Judges a file by hopping from one top-level box header to the next, using each box's length to
 * find the following one. check first turns away what is not a regular file or is empty, then
 * wholeBoxes walks the rest. A failed read or an impossible length ends the walk with false.
 */
#include "pages/download/loadTask/WholeFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace pages::download::loadTask {

namespace stdfs = std::filesystem;

namespace {

// Bytes 00 00 01 00 give 256; with a count above 8 the leading bytes would be shifted out.
std::uint64_t bigEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

bool boxHasType(const unsigned char* header, const char* type) {
    return std::equal(type, type + 4, header + 4,
                      [](char a, unsigned char b) { return (unsigned char)a == b; });
}

bool boxOpensMedia(const unsigned char* header) {
    for (const char* type : {"ftyp", "moov", "mdat", "free", "skip", "wide"})
        if (boxHasType(header, type))
            return true;
    return false;
}

// Walks the top-level boxes of an ISO media file of `size` bytes.
bool wholeBoxes(std::ifstream& in, std::uint64_t size) {
    std::uint64_t at = 0;
    bool movie = false;
    while (at < size) {
        if (size - at < 8)
            return false;
        std::array<unsigned char, 16> header{};
        in.seekg(std::streamoff(at));
        if (!in.read(reinterpret_cast<char*>(header.data()), 8))
            return false;
        std::uint64_t length = bigEndian(header.data(), 4);
        std::uint64_t headerLength = 8;
        // A length of 1 says the real one follows as 64 bits; the stream already stands there
        // after the first read.
        if (length == 1) {
            if (size - at < 16 || !in.read(reinterpret_cast<char*>(header.data() + 8), 8))
                return false;
            length = bigEndian(header.data() + 8, 8);
            headerLength = 16;
        } else if (length == 0) {
            length = size - at;  // the last box reaches to the end
        }
        // Comparing with the bytes left avoids an overflow of at + length, and the minimum makes
        // each step advance past the header: a length of 4 would land inside it.
        if (length < headerLength || length > size - at)
            return false;
        if (at == 0 && !boxOpensMedia(header.data()))
            return false;
        if (boxHasType(header.data(), "moov"))
            movie = true;
        at += length;
    }
    return movie;
}

}  // namespace

bool WholeFile::check(const stdfs::path& file) {
    std::error_code error;
    if (!stdfs::is_regular_file(file, error))
        return false;
    const std::uint64_t size = stdfs::file_size(file, error);
    if (error || size == 0)
        return false;
    std::ifstream in(file, std::ios::binary);
    return in && wholeBoxes(in, size);
}

}  // namespace pages::download::loadTask
