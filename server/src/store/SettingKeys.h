#pragma once

#include <string_view>

namespace server::store {

// Keys of the setting table (see docs/server.md).
struct SettingKeys {
    // Version text of the latest release, e.g. "1.1.0"; empty or absent: no release is announced.
    static constexpr std::string_view RELEASE_VERSION = "release.version";
    // Address of the folder holding setup.exe and setup.apk of that release; absent: the server's
    // own /releases/<version> folder.
    static constexpr std::string_view RELEASE_URL = "release.url";
    // Days an access token stays valid.
    static constexpr std::string_view TOKEN_DAYS = "token.days";
};

}  // namespace server::store
