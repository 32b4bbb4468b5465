#include "OsOverride.h"

#include <cstdlib>

#include "platform/system/System.h"

namespace drive {

void overrideOsDescription(const std::string& text) {
    // The application reads the description from its setting; the driver's child
    // processes (an installer, an opener) see the same setting.
    ::setenv(platform::system::OS_DESCRIPTION_SETTING, text.c_str(), 1);
}

}  // namespace drive
