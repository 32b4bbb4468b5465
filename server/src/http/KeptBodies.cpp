/*
 * Keeps one sealed memory file per shared text, found by the text's address. One mutex covers
 * lookup, sweep and copying, so threads asking for the same new text get one file, and others wait
 * while it is written.
 */
#include "http/KeptBodies.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace server::http {

namespace {

// A sealed in-memory file of the text, or -1.
int sealedCopy(const std::string& text) {
    int fd = ::memfd_create("orbilo-kept-answer", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        return -1;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t wrote = ::write(fd, text.data() + written, text.size() - written);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            ::close(fd);
            return -1;
        }
        written += static_cast<std::size_t>(wrote);
    }
    // Pages handed to a socket must not change while it sends them.
    ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return fd;
}

}  // namespace

std::shared_ptr<OpenFile> KeptBodies::fileOf(const std::shared_ptr<const std::string>& text) {
    std::lock_guard lock(mutex_);
    // A freed text's address can be reused by a new one, so the weak reference must still lead to
    // this very text.
    if (auto found = entries_.find(text.get());
        found != entries_.end() && found->second.text.lock() == text) {
        return found->second.file;
    }
    // Entries of dead texts go only on a miss; a file still being sent stays open through its
    // shared_ptr.
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        entry = entry->second.text.expired() ? entries_.erase(entry) : std::next(entry);
    }
    int fd = sealedCopy(*text);
    // Nothing is stored on failure, so the next call tries again.
    if (fd < 0) {
        return nullptr;
    }
    auto file = std::make_shared<OpenFile>(fd);
    entries_[text.get()] = Entry{text, file};
    return file;
}

}  // namespace server::http
