#pragma once
// Percent-encoding of text for web addresses: every byte that `kept` does not
// accept becomes %XX (upper-case hex) of its UTF-8 byte.

#include <string>
#include <string_view>

namespace orvex::core {

using KeepsByte = bool (*)(unsigned char byte);

std::string percentEncode(std::string_view text, KeepsByte kept);

// RFC 3986 unreserved: letters, digits, "-", ".", "_", "~".
bool isUnreservedByte(unsigned char byte);

}  // namespace orvex::core
