/*
 * Locates the application and storage folders and does blocking file work: reading, atomic
 * writing, listing, moving and deleting. The folder searches probe candidates in a fixed order and
 * cache nothing, so a changed environment or tree shows on the next call. Reading and writing use
 * POSIX descriptors, whose failures become Errors through errnoError(); the other operations use
 * std::filesystem with an error_code, turned into Errors by codeError(). The one piece of state
 * kept between calls is the atomic counter that names temporary files.
 */
#include "platform/fs/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/system/Settings.h"

namespace platform::fs {

namespace {

Error errnoError(const std::string& what, int code) {
    return Error{code, what + ": " + std::strerror(code)};
}

Error codeError(const std::string& what, const std::error_code& ec) {
    return Error{ec.value(), what + ": " + ec.message()};
}

std::string text(const Path& p) {
    return p.string();
}

// Resolves the link Linux keeps to the running binary, so the result doesn't depend on how the
// program was started. The working directory stands in when the link can't be read.
Path executableDirectory() {
    std::error_code ec;
    Path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::filesystem::current_path(ec);
    return exe.parent_path();
}

// A variable set to an empty string counts as unset, so callers fall through to their next choice.
const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Writes all of `data`, retrying short writes.
bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal that arrives before anything was written is no failure; the same bytes are
            // tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

// Appends the content of one folder to `out` and calls itself for subfolders. `prefix` carries the
// relative path so far: for an entry "b" in subfolder "a" it is "a/", giving "a/b". `ec` is shared
// by the whole walk, so the first folder that can't be read ends it.
void listInto(const Path& root, const Path& folder, const std::string& prefix, ListKind kind,
              std::vector<DirEntry>& out, std::error_code& ec) {
    std::vector<std::filesystem::directory_entry> entries;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        entries.push_back(*it);
    if (ec)
        return;
    // NOTE: bytewise by name, so the order is the same on every machine and locale.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename().string() < b.path().filename().string();
    });
    for (const auto& entry : entries) {
        std::string name = prefix + entry.path().filename().string();
        // Kept apart from `ec`: an entry whose details can't be read is still listed, with size 0,
        // and doesn't stop the walk.
        std::error_code statError;
        bool directory = entry.is_directory(statError);
        if (directory) {
            if (kind == ListKind::FilesAndDirectories)
                out.push_back({name, true, 0});
            // Symbolic links to folders are not followed: no cycles.
            if (entry.is_symlink(statError))
                continue;
            listInto(root, entry.path(), name + "/", kind, out, ec);
            if (ec)
                return;
        } else {
            std::uint64_t size = entry.is_regular_file(statError) ? entry.file_size(statError) : 0;
            out.push_back({name, false, statError ? 0 : size});
        }
    }
}

}  // namespace

namespace {

bool holdsApplication(const Path& folder) {
    std::error_code ec;
    // An empty folder must be refused first, because joining it with the file name would look in
    // the working directory.
    return !folder.empty() && std::filesystem::is_regular_file(folder / "application.xml", ec);
}

// The source folder a CMake build folder was configured from ("" when `build` is none).
Path sourceFolderOf(const Path& build) {
    std::ifstream cache(build / "CMakeCache.txt");
    if (!cache)
        return {};
    Path home;
    for (std::string line; std::getline(cache, line);) {
        // Cache lines have the form KEY:TYPE=VALUE, so the value starts after the first '='. The
        // project's own key wins at once; the CMake home folder is only remembered, since it names
        // the outer tree when this project is built as part of another.
        for (std::string_view key : {"Orbilo_SOURCE_DIR:", "CMAKE_HOME_DIRECTORY:"}) {
            if (line.rfind(key, 0) != 0)
                continue;
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos)
                continue;
            if (key.front() == 'O')
                return line.substr(equals + 1);
            home = line.substr(equals + 1);
        }
    }
    return home;
}

}  // namespace

// A candidate counts only if it holds application.xml, but the final fallback is returned
// unchecked, so a result is no proof that the file exists.
Path findApplicationDirectory(const Path& executableFolder) {
    if (holdsApplication(executableFolder))
        return executableFolder;
    // Installed: PREFIX/bin/orbilo with PREFIX/share/orbilo.
    const Path installed = executableFolder.parent_path() / "share" / "orbilo";
    if (holdsApplication(installed))
        return installed.lexically_normal();
    // A build folder (BUILD/bin/orbilo, or a program one folder further down):
    // the source tree it was configured from.
    Path folder = executableFolder;
    // From /b/bin/tools this tries /b/bin/tools, /b/bin and /b. The loop ends early at the root,
    // which has no relative part left.
    for (int up = 0; up < 3 && folder.has_relative_path(); ++up, folder = folder.parent_path()) {
        const Path source = sourceFolderOf(folder);
        if (holdsApplication(source))
            return source;
    }
#ifdef ORBILO_DATA_DIR
    if (holdsApplication(ORBILO_DATA_DIR))
        return ORBILO_DATA_DIR;
#endif
    if (holdsApplication("/usr/share/orbilo"))
        return "/usr/share/orbilo";
    return executableFolder;
}

Path applicationDirectory() {
    // The override is taken as given, without looking for application.xml.
    if (const char* dir = env("ORBILO_APP_DIR"))
        return dir;
    return findApplicationDirectory(executableDirectory());
}

Path storageDirectory() {
    Path dir;
    if (auto set = system::setting(system::Setting::StorageDir)) {
        dir = *set;
    } else if (const char* xdg = env("XDG_DATA_HOME")) {
        dir = Path(xdg) / "Orbilo";
    } else if (const char* home = env("HOME")) {
        dir = Path(home) / ".local" / "share" / "Orbilo";
    } else {
        dir = std::filesystem::temp_directory_path() / "Orbilo";
    }
    std::error_code ec;
    // Does nothing if the folder exists. An error is dropped and the path returned anyway, so
    // callers notice an unusable folder only when they work in it.
    std::filesystem::create_directories(dir, ec);
    return dir;
}

bool exists(const Path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool isDirectory(const Path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

Result<std::uint64_t> fileSize(const Path& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return codeError("size of " + text(path), ec);
    return std::uint64_t(size);
}

Result<std::string> readFile(const Path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errnoError("cannot read " + text(path), errno);
    struct stat info {};
    // Opening a folder for reading succeeds on Linux, so it is caught here, before the first read.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return Error{EISDIR, "cannot read " + text(path) + ": it is a folder"};
    }
    std::string data;
    // The size is only a hint for the allocation. The loop reads until end of file, so files that
    // grow or report size 0, as those in /proc do, still come back whole.
    if (info.st_size > 0)
        data.reserve(std::size_t(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved first, because close() may overwrite errno.
            int code = errno;
            ::close(fd);
            return errnoError("cannot read " + text(path), code);
        }
        data.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return data;
}

Result<void> writeFileAtomic(const Path& path, std::string_view data) {
    static std::atomic<unsigned> counter{0};
    Path folder = path.parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec)
            return codeError("cannot create " + text(folder), ec);
    }
    // Same folder as the target: rename() stays on one volume and is atomic.
    Path temp = path;
    // The process id separates processes and the counter separates calls and threads: "a.xml" may
    // become "a.xml.tmp-812-0", then "a.xml.tmp-812-1". O_EXCL below makes a name clash an error
    // instead of sharing a file.
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errnoError("cannot write " + text(path), errno);
    // The data must reach the disk before the rename; otherwise a crash could leave the target
    // name on an empty or partial file.
    if (!writeAll(fd, data) || ::fsync(fd) != 0) {
        int code = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return errnoError("cannot write " + text(path), code);
    }
    // Some file systems report a delayed write error only on close, so the target is not replaced
    // until this succeeds.
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(temp.c_str());
        return errnoError("cannot write " + text(path), code);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int code = errno;
        ::unlink(temp.c_str());
        return errnoError("cannot replace " + text(path), code);
    }
    // The rename itself survives a crash only once the folder is on disk.
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the new file is already in place, so a failure here is not reported.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

Result<void> removeFile(const Path& path) {
    std::error_code ec;
    // Returns false without an error for a missing path. An empty folder is removed too.
    std::filesystem::remove(path, ec);
    if (ec)
        return codeError("cannot remove " + text(path), ec);
    return {};
}

Result<void> removeTree(const Path& path) {
    std::error_code ec;
    // Symbolic links are removed themselves, not what they point to. After an error, part of the
    // tree may already be gone.
    std::filesystem::remove_all(path, ec);
    if (ec)
        return codeError("cannot remove " + text(path), ec);
    return {};
}

Result<void> createDirectories(const Path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec)
        return codeError("cannot create " + text(path), ec);
    return {};
}

Result<void> rename(const Path& from, const Path& to) {
    std::error_code ec;
    // Doesn't copy: a move to another volume fails with an error.
    std::filesystem::rename(from, to, ec);
    if (ec)
        return codeError("cannot move " + text(from) + " to " + text(to), ec);
    return {};
}

Result<std::vector<DirEntry>> listRecursive(const Path& folder, ListKind kind) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return Error{ENOTDIR, "cannot list " + text(folder) + ": not a folder"};
    std::vector<DirEntry> out;
    listInto(folder, folder, "", kind, out, ec);
    // Entries gathered before the failure are discarded, so callers never get a partial list.
    if (ec)
        return codeError("cannot list " + text(folder), ec);
    return out;
}

Result<std::uint64_t> freeSpace(const Path& path) {
    std::error_code ec;
    Path probe = path;
    // With only /data present, /data/new/x climbs to /data. A relative "new/x" runs out to an
    // empty path, which becomes "." below. The parent check ends the climb at the root, which is
    // its own parent.
    while (!probe.empty() && !std::filesystem::exists(probe, ec)) {
        Path parent = probe.parent_path();
        if (parent == probe)
            break;
        probe = parent;
    }
    if (probe.empty())
        probe = ".";
    auto info = std::filesystem::space(probe, ec);
    if (ec)
        return codeError("free space of " + text(path), ec);
    return std::uint64_t(info.available);
}

}  // namespace platform::fs
