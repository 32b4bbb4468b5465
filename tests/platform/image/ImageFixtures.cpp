/*
 * Makes test pictures with the ffmpeg command and reads or writes whole files. makePicture returns
 * a file that already exists; otherwise it encodes a single frame under a name of this process and
 * renames it into place.
 */
#include "platform/image/ImageFixtures.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform::testsupport {

std::filesystem::path makePicture(const std::string& fileName, int width, int height,
                                  const std::string& color) {
    const std::filesystem::path folder =
        std::filesystem::path(ORBILO_BINARY_DIR) / "fixtures" / "platform-image";
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / fileName;
    // Existence is the only test, and width, height and color play no part in it, so a different
    // picture needs a different fileName.
    if (std::filesystem::exists(target))
        return target;
    // Written under a private name and renamed: parallel test processes never see a part.
    const std::filesystem::path partial =
        folder / (target.stem().string() + ".part" + std::to_string(getpid()) + target.extension().string());
    std::ostringstream command;
    command << "ffmpeg -nostdin -v error -f lavfi -i color=c=" << color << ":s=" << width << "x" << height
            << " -frames:v 1 -y '" << partial.string() << "'";
    if (std::system(command.str().c_str()) != 0 || !std::filesystem::exists(partial)) {
        throw std::runtime_error("ffmpeg could not make " + fileName);
    }
    std::filesystem::rename(partial, target);
    return target;
}

// A file that cannot be opened gives an empty string, not an exception.
std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace platform::testsupport
