#pragma once
// Hands a file to the desktop's opener, the program that opens a file with what
// the user's desktop associates with its kind (a package with the package
// installer, a picture with the picture viewer).
//
//   ORBILO_FILE_OPENER ... the program to use instead (a name looked up in PATH,
//                          or a path); unset or empty: "xdg-open"
//   start() .............. the opener with the file as its one argument, in a
//                          session of its own (it outlives the application);
//                          no shell is involved. Returns its process id.
//   exitStatus() ......... the opener's exit status once it has ended (the
//                          process is reaped), nothing while it runs; -1 when
//                          it died of a signal or is not ours.
//
// xdg-open exits 0 once the file is handed over, and non-zero when nothing on
// the desktop can open it.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/Result.h"

namespace platform::system {

class FileOpener {
public:
    static constexpr const char* SETTING = "ORBILO_FILE_OPENER";
    static constexpr const char* DEFAULT_OPENER = "xdg-open";

    // The opener program: the setting, else DEFAULT_OPENER.
    static std::string program();
    static Result<int> start(const std::filesystem::path& file);
    static std::optional<int> exitStatus(int pid);
};

}  // namespace platform::system
