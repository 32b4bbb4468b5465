#pragma once

#include <stdexcept>
#include <string>

namespace server::store {

// A failure of the database itself (not of the caller's input): disk full, corrupt file, ...
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace server::store
