#pragma once
// The program's settings, one lookup for all of them.
//
//   setting() .... the environment variable when it is set and not empty, else the
//                  configuration files' value (orbilo.conf, read once per process at the
//                  first lookup: Configuration.h), else nothing. So a desktop's file names the
//                  school's server for every user, a user's own file overrides it, and a
//                  developer's or a test's environment overrides both.
//
//   | setting     | environment          | key in orbilo.conf |
//   |-------------|----------------------|--------------------|
//   | API address | ORBILO_API_URL       | api_url            |
//   | storage     | ORBILO_STORAGE_DIR   | storage_dir        |
//   | windowed    | ORBILO_WINDOWED      | windowed           |

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::system {

class Configuration;

enum class Setting { ApiUrl, StorageDir, Windowed };

inline constexpr const char* API_URL_SETTING = "ORBILO_API_URL";
inline constexpr const char* STORAGE_DIR_SETTING = "ORBILO_STORAGE_DIR";
inline constexpr const char* WINDOWED_SETTING = "ORBILO_WINDOWED";

struct SettingName {
    Setting setting;
    std::string_view key;     // in orbilo.conf
    const char* environment;  // the variable that overrides the files
};
inline constexpr std::array<SettingName, 3> SETTING_NAMES{{
    {Setting::ApiUrl, "api_url", API_URL_SETTING},
    {Setting::StorageDir, "storage_dir", STORAGE_DIR_SETTING},
    {Setting::Windowed, "windowed", WINDOWED_SETTING},
}};
const SettingName& nameOf(Setting setting);

// A variable of an environment: its value when set and not empty.
using Environment = std::function<std::optional<std::string>(const char* name)>;
// This process's own (std::getenv).
Environment processEnvironment();

// The value in force for this process.
std::optional<std::string> setting(Setting which);
// A flag is on when its value is there and is not "0" (the files give "1" or "0").
bool settingOn(Setting which);

// The same rule over a given environment and configuration.
std::optional<std::string> settingIn(Setting which, const Environment& environment,
                                     const Configuration& files);

}  // namespace platform::system
