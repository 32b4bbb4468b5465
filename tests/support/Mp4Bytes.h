#pragma once
// Bytes laid out as an MP4 file (ISO media boxes), as the download check wants them: an
// "ftyp" box, a "moov" box, then an "mdat" box of bytes that differ with the seed, `size`
// bytes in all. Cut anywhere, they are no longer whole.
//
//   test::mp4Bytes("/v/a.mp4", 4000)

#include <cstddef>
#include <string>

namespace test {

// The fewest bytes mp4Bytes lays out (smaller sizes give that many).
inline constexpr std::size_t MP4_SMALLEST = 40;

std::string mp4Bytes(const std::string& seed, std::size_t size);

}  // namespace test
