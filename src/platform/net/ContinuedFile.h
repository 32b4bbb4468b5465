#pragma once
// The file of a continued download, written in place: what arrived stays after a failure or
// an abort, so a later transfer can go on after it.

#include <cstddef>
#include <string>

#include "platform/net/BodyPlacement.h"

namespace platform::net {

class ContinuedFile {
public:
    explicit ContinuedFile(std::string path);
    ~ContinuedFile();  // closes; the file stays
    ContinuedFile(const ContinuedFile&) = delete;
    ContinuedFile& operator=(const ContinuedFile&) = delete;

    // Opens (creating) the file without changing it.
    bool open();
    // Append: writes go after its end; Restart: it is emptied first.
    bool place(BodyPlacement placement);
    bool write(const char* data, std::size_t size);
    bool close();

    const std::string& path() const { return path_; }
    // errno of the last open, write or close that failed; 0 when none did.
    int error() const { return error_; }

private:
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace platform::net
