/*
 * Creates a uniquely named temporary file next to the destination, fills it and renames it over
 * the destination on commit. Calls go open, write, then commit or discard; fd_ and tempPath_
 * record what is still to be cleaned up, so discard has no effect when repeated or after a commit.
 */
#include "platform/net/FileSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <vector>
#include "platform/net/WholeWrite.h"

namespace platform::net {

FileSink::FileSink(std::string finalPath) : finalPath_(std::move(finalPath)) {}

FileSink::~FileSink() {
    discard();
}

bool FileSink::open() {
    // Same folder as the destination, so the final rename never crosses file systems.
    std::vector<char> pattern(finalPath_.begin(), finalPath_.end());
    // For "a/b.bin" mkostemp turns the X's into a unique ending, such as "a/b.bin.part-Ab12Cd".
    const std::string suffix = ".part-XXXXXX";
    pattern.insert(pattern.end(), suffix.begin(), suffix.end());
    pattern.push_back('\0');
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        return false;
    }
    tempPath_ = pattern.data();
    return true;
}

bool FileSink::write(const char* data, std::size_t size) {
    if (const int failed = writeWhole(fd_, data, size); failed != 0) {
        error_ = failed;
        return false;
    }
    return true;
}

bool FileSink::commit() {
    if (fd_ < 0) {
        return false;
    }
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!closed || std::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
        // Saved before discard(), whose own calls may change errno.
        error_ = errno;
        discard();
        return false;
    }
    tempPath_.clear();
    return true;
}

void FileSink::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

}  // namespace platform::net
