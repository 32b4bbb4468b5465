/*
 * Encodes byte by byte, so a character of several UTF-8 bytes gives several %XX groups, unless the
 * caller's predicate keeps its bytes.
 */
#include "orvex/core/PercentEncoding.h"

namespace orvex::core {

std::string percentEncode(std::string_view text, KeepsByte kept) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A plain char may be negative and would index outside HEX; as unsigned, 0xE4 gives "E"
        // and "4".
        const auto c = static_cast<unsigned char>(ch);
        if (kept(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0x0F]);
        }
    }
    return out;
}

bool isUnreservedByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace orvex::core
