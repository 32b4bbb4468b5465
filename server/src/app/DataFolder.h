#pragma once

#include <filesystem>

namespace server::app {

// The server's one folder: the database, the media it serves and the installers of releases.
//   orbilo.db   the SQLite database (with its -wal and -shm files while in use)
//   media/      covers, videos, question pictures (served under /media/)
//   releases/   one folder per release version with setup.exe, setup.apk and their .sig
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

    // $XDG_DATA_HOME/orbilo-server, or ~/.local/share/orbilo-server.
    static std::filesystem::path standard();

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path database() const { return root_ / "orbilo.db"; }
    std::filesystem::path media() const { return root_ / "media"; }
    std::filesystem::path releases() const { return root_ / "releases"; }

private:
    std::filesystem::path root_;
};

}  // namespace server::app
