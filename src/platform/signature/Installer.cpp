/*
 * Checks an installer file against its signature and then runs it as a separate process.
 * startVerified gets the release key, has verify read both files whole, and goes on to start when
 * the signature matches. A step that fails ends the chain with an Error whose code is a Failure
 * value.
 */
#include "platform/signature/Installer.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fs/Files.h"
#include "platform/signature/ReleaseKey.h"

extern char** environ;

namespace platform::signature {

Result<void> Installer::verify(const std::filesystem::path& installer, const std::filesystem::path& signature,
                               const DetachedSignature::PublicKey& key) {
    auto body = fs::readFile(installer);
    if (!body)
        return Error{UNREADABLE,
                     "can't read the installer " + installer.string() + ": " + body.error().message};
    auto signed_ = fs::readFile(signature);
    if (!signed_)
        return Error{UNREADABLE,
                     "can't read the signature " + signature.string() + ": " + signed_.error().message};
    // The signature file is used byte for byte: 64 raw bytes can match, while the same bytes
    // followed by a newline make 65 and are refused.
    if (!DetachedSignature::verify(body.value(), signed_.value(), key))
        return Error{NOT_VERIFIED, "the installer " + installer.string() + " does not match its signature"};
    return {};
}

Result<int> Installer::startVerified(const std::filesystem::path& installer,
                                     const std::filesystem::path& signature) {
    auto key = ReleaseKey::current();
    // A release key that can't be had counts as NOT_VERIFIED, so callers see a refused installer
    // rather than one that failed to start.
    if (!key)
        return Error{NOT_VERIFIED, key.error().message};
    if (auto verified = verify(installer, signature, key.value()); !verified)
        return verified.error();
    return start(installer);
}

Result<int> Installer::start(const std::filesystem::path& installer) {
    const std::string path = installer.string();
    // Owner only: the storage folder is the user's own, nobody else runs it.
    if (::chmod(path.c_str(), S_IRUSR | S_IWUSR | S_IXUSR) != 0)
        return Error{NOT_STARTED, "can't make " + path + " executable: " + std::strerror(errno)};

    posix_spawnattr_t attributes;
    // The posix_spawn family returns the error number instead of setting errno as chmod does, so
    // strerror is given `failed`.
    if (int failed = posix_spawnattr_init(&attributes); failed != 0)
        return Error{NOT_STARTED, std::string("can't start the installer: ") + std::strerror(failed)};
    // A session of its own: the installer outlives the application, which ends now.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // Argument zero is the path itself and the null ends the list. The pointers borrow from
    // `path`, which must live until posix_spawn returns.
    std::vector<char*> arguments{const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), nullptr, &attributes, arguments.data(), environ);
    // Released before the result is looked at, so that both outcomes free the attributes.
    posix_spawnattr_destroy(&attributes);
    if (failed != 0)
        return Error{NOT_STARTED, "can't start " + path + ": " + std::strerror(failed)};
    return int(pid);
}

}  // namespace platform::signature
