#pragma once
// --os: the operating-system description the application sees (its OS code and
// the User-Agent come from it), given to it as the setting ORBILO_OS_DESCRIPTION.
// Must be set before anything reads it.

#include <string>

namespace drive {

void overrideOsDescription(const std::string& text);

}  // namespace drive
