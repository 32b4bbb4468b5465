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
    // The notebook's revision schedule: the recall aimed at on the due day (0.9), the most entries
    // of a day's due list (15; 0: no cap), the longest interval in days (365).
    static constexpr std::string_view NOTEBOOK_RETENTION = "notebook.retention";
    static constexpr std::string_view NOTEBOOK_DAILY_CAP = "notebook.daily-cap";
    static constexpr std::string_view NOTEBOOK_LONGEST_INTERVAL = "notebook.longest-interval";
    // Seconds added to the machine's clock, read only by a server started with --test-clock.
    static constexpr std::string_view CLOCK_OFFSET = "clock.offset";
};

}  // namespace server::store
