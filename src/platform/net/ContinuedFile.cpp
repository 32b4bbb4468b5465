/*
 * Writes a download straight into its destination file through one descriptor. Calls go open,
 * place, write, close: opening leaves existing bytes untouched, place empties the file or keeps it
 * and moves to the end, and writes follow from there.
 */
#include "platform/net/ContinuedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/net/WholeWrite.h"

namespace platform::net {

ContinuedFile::ContinuedFile(std::string path) : path_(std::move(path)) {}

ContinuedFile::~ContinuedFile() {
    close();
}

bool ContinuedFile::open() {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool ContinuedFile::place(BodyPlacement placement) {
    if (fd_ < 0) {
        return false;
    }
    if (placement == BodyPlacement::Restart && ::ftruncate(fd_, 0) != 0) {
        error_ = errno;
        return false;
    }
    // After a restart the end is 0; after an append onto 500 bytes the next write lands at offset
    // 500.
    if (::lseek(fd_, 0, SEEK_END) < 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool ContinuedFile::write(const char* data, std::size_t size) {
    if (const int failed = writeWhole(fd_, data, size); failed != 0) {
        error_ = failed;
        return false;
    }
    return true;
}

bool ContinuedFile::close() {
    if (fd_ < 0) {
        return true;
    }
    const bool closed = ::close(fd_) == 0;
    if (!closed) {
        error_ = errno;
    }
    fd_ = -1;
    return closed;
}

}  // namespace platform::net
