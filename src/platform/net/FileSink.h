#pragma once
// Writes a download beside its destination under a temporary name and renames it into place
// only when the transfer has completed, so the final name never shows a partial file.

#include <cstddef>
#include <string>

namespace platform::net {

class FileSink {
public:
    explicit FileSink(std::string finalPath);
    ~FileSink();  // discards whatever was not committed
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    bool open();
    bool write(const char* data, std::size_t size);
    // Flushes, closes and renames to the final path; false (and nothing left) on failure.
    bool commit();
    void discard();

    const std::string& finalPath() const { return finalPath_; }
    const std::string& tempPath() const { return tempPath_; }
    // errno of the last open, write or commit that failed; 0 when none did.
    int error() const { return error_; }

private:
    std::string finalPath_;
    std::string tempPath_;
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace platform::net
