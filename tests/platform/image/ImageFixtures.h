#pragma once
// Small pictures made by the ffmpeg command once and kept in the build folder,
// so every test process (ctest runs them apart) reuses them.

#include <filesystem>
#include <string>

namespace platform::testsupport {

// A picture of one colour ("red", "0x2050ff", ...) in the format of the
// file name's extension (.png, .jpg, .gif, .webp).
std::filesystem::path makePicture(const std::string& fileName, int width, int height,
                                  const std::string& color);

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace platform::testsupport
