#pragma once
// orbilo.conf: what a school sets once for every user of a desktop, and a user for themself.
//
//   files() ....... FOLDER/orbilo/orbilo.conf for each folder of $XDG_CONFIG_DIRS (default
//                   /etc/xdg), from the last to the first, then for $XDG_CONFIG_HOME (default
//                   ~/.config): the order of reading, so the first system folder overrides the
//                   others and the user's file overrides them all. Relative folders in these
//                   variables are passed over, as XDG asks.
//   readFile() .... a file or folder that is not there is no error and says nothing; a file
//                   that cannot be read is traced and passed over.
//   read() ........ one "key = value" per line, blanks around key and value dropped; empty
//                   lines and lines whose first non-blank character is '#' are comments (a '#'
//                   after a value is part of it). A line without '=', an unknown key and a
//                   value its key does not take are traced with file and line and ignored: what
//                   an earlier line or file gave stays. Nothing in a file is ever fatal.
//
//   | key         | takes                                                             |
//   |-------------|-------------------------------------------------------------------|
//   | api_url     | an http:// or https:// address without blanks                     |
//   | storage_dir | an absolute folder, or ~/... below the user's home                |
//   | windowed    | yes/no, true/false, on/off, 1/0 (kept as "1" or "0")              |

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Settings.h"

namespace platform::system {

class Configuration {
public:
    inline static constexpr std::string_view FILE_NAME = "orbilo/orbilo.conf";
    inline static constexpr std::string_view SYSTEM_FOLDERS = "/etc/xdg";

    static std::vector<std::filesystem::path> files(const Environment& environment);
    // Every file of files(), in order.
    static Configuration load(const Environment& environment);

    void readFile(const std::filesystem::path& file, const Environment& environment);
    // `origin` names the text in traces; the environment gives HOME for "~/".
    void read(std::string_view text, const std::string& origin, const Environment& environment);

    std::optional<std::string> value(Setting which) const;

private:
    std::array<std::optional<std::string>, SETTING_NAMES.size()> values_;
};

}  // namespace platform::system
