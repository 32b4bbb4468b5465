/*
 * Counts open brackets outside strings in one pass without recursion, stopping at the first level
 * over the limit; it does not check that the JSON is valid.
 */
#include "util/JsonDepth.h"

namespace server::util {

bool JsonDepth::exceeds(std::string_view text, int most) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character, which may be a quote
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With most = 1, "[[" reaches 2 at the second bracket and returns true.
            if (++depth > most) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stopping at zero keeps stray closing brackets from hiding later nesting.
            --depth;
        }
    }
    return false;
}

}  // namespace server::util
