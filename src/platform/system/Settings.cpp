#include "platform/system/Settings.h"

#include <cstdlib>

#include "platform/system/Configuration.h"

namespace platform::system {

static_assert(SETTING_NAMES[std::size_t(Setting::ApiUrl)].setting == Setting::ApiUrl &&
              SETTING_NAMES[std::size_t(Setting::StorageDir)].setting == Setting::StorageDir &&
              SETTING_NAMES[std::size_t(Setting::Windowed)].setting == Setting::Windowed);

const SettingName& nameOf(Setting setting) {
    return SETTING_NAMES[std::size_t(setting)];
}

Environment processEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value || !*value)
            return std::nullopt;
        return std::string(value);
    };
}

std::optional<std::string> settingIn(Setting which, const Environment& environment,
                                     const Configuration& files) {
    if (auto set = environment(nameOf(which).environment))
        return set;
    return files.value(which);
}

std::optional<std::string> setting(Setting which) {
    // NOTE: the files are read once (their traces appear once); the environment is asked at
    // every lookup, so a setting changed in the process (the driver's, a test's) takes effect.
    static const Configuration files = Configuration::load(processEnvironment());
    return settingIn(which, processEnvironment(), files);
}

bool settingOn(Setting which) {
    const auto value = setting(which);
    return value && *value != "0";
}

}  // namespace platform::system
