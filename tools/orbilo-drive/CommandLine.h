#pragma once
// orbilo-drive [--size WxH] [--app DIR] [--storage DIR] [--api URL] [--os TEXT] [--events] SCRIPT
//
// SCRIPT is a file, or "-" for standard input. Options also take the form
// --name=value.

#include <optional>
#include <string>
#include <vector>

namespace drive {

struct DriveOptions {
    int width = 1600;
    int height = 900;
    std::optional<std::string> appDirectory;
    std::optional<std::string> storageDirectory;
    std::optional<std::string> apiURL;
    std::optional<std::string> osDescription;
    bool events = false;
    std::string script;
};

struct ParsedCommandLine {
    DriveOptions options;
    bool help = false;
    std::optional<std::string> error;
};

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

extern const char* const USAGE;

}  // namespace drive
