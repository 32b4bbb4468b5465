/*
 * Picks the default data folder from the environment without creating it. A relative or empty
 * XDG_DATA_HOME is ignored in favour of HOME, and having neither is an error.
 */
#include "app/DataFolder.h"

#include <cstdlib>
#include <stdexcept>

namespace server::app {

std::filesystem::path DataFolder::standard() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return std::filesystem::path(data) / "orbilo-server";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set; pass --data DIR");
    }
    return std::filesystem::path(home) / ".local" / "share" / "orbilo-server";
}

}  // namespace server::app
