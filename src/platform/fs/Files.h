#pragma once
// Files of the application directory and of the storage directory.
//
//   applicationDirectory() .. ORBILO_APP_DIR, else findApplicationDirectory() of
//                             the executable's folder.
//   findApplicationDirectory(bin) .. the first that holds application.xml of:
//                             bin itself; bin/../share/orbilo (installed under
//                             any prefix); the source tree of the CMake build
//                             folder bin lies in (bin/.., up to three levels:
//                             its CMakeCache.txt names it); ORBILO_DATA_DIR when
//                             defined at build time; /usr/share/orbilo. Else bin.
//   storageDirectory() ...... the storage setting (ORBILO_STORAGE_DIR, else storage_dir
//                             of orbilo.conf: system/Settings.h), else $XDG_DATA_HOME/Orbilo, else
//                             ~/.local/share/Orbilo (Windows: %APPDATA%\Orbilo);
//                             created on first use.
//   writeFileAtomic() ....... temporary file in the same folder, fsync, rename:
//                             readers see the old or the new file, never a part,
//                             and a failed write leaves the old file.
//   listRecursive() ......... depth first, each folder's entries sorted by name
//                             (bytewise), paths relative with '/'.
//
// Every call returns an error value instead of throwing.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace platform::fs {

using Path = std::filesystem::path;

Path applicationDirectory();
Path findApplicationDirectory(const Path& executableFolder);
Path storageDirectory();

bool exists(const Path& path);
bool isDirectory(const Path& path);
Result<std::uint64_t> fileSize(const Path& path);

// The whole file (bytes; UTF-8 text stays as it is).
Result<std::string> readFile(const Path& path);
// Creates missing parent folders.
Result<void> writeFileAtomic(const Path& path, std::string_view data);
// Missing files are not an error.
Result<void> removeFile(const Path& path);
// Removes a folder and everything below it; a missing folder is not an error.
Result<void> removeTree(const Path& path);
Result<void> createDirectories(const Path& path);
// Moves or renames, replacing an existing file at `to`.
Result<void> rename(const Path& from, const Path& to);

struct DirEntry {
    std::string path;  // relative to the listed folder, '/' separated
    bool directory = false;
    std::uint64_t size = 0;  // bytes, files only
};

enum class ListKind { FilesOnly, FilesAndDirectories };

Result<std::vector<DirEntry>> listRecursive(const Path& folder, ListKind kind = ListKind::FilesOnly);

// Bytes available to this user on the volume holding `path` (the nearest
// existing ancestor is asked when `path` does not exist yet).
Result<std::uint64_t> freeSpace(const Path& path);

}  // namespace platform::fs
