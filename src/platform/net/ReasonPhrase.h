#pragma once
// The standard reason phrase of an HTTP status, for answers whose status line has none
// (HTTP/2 never carries one).

#include <string>

namespace platform::net {

std::string standardReasonPhrase(int status);

}  // namespace platform::net
