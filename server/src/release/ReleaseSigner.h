#pragma once

#include <filesystem>
#include <vector>

#include "release/SigningKey.h"

namespace server::release {

// Signs the installers of a release folder: setup.exe (Windows), setup.deb (the Debian package
// of Linux desktops) and setup.apk (Android), each getting a detached signature beside it
// (setup.exe.sig: the 64 raw signature bytes).
class ReleaseSigner {
public:
    static constexpr const char* INSTALLERS[] = {"setup.exe", "setup.deb", "setup.apk"};

    // The installers signed; throws when the folder holds none or a file cannot be read or written.
    static std::vector<std::filesystem::path> signFolder(const SigningKey& key,
                                                         const std::filesystem::path& folder);
};

}  // namespace server::release
