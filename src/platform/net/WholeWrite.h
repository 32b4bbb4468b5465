#pragma once
// Writes every byte to a file descriptor, going on after short writes and interruptions.

#include <cstddef>

namespace platform::net {

// 0 when all was written, else the errno of the write that failed.
int writeWhole(int fd, const char* data, std::size_t size);

}  // namespace platform::net
