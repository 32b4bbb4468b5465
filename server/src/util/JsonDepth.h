#pragma once

#include <string_view>

namespace server::util {

// How deeply a JSON text nests, read without parsing it. Parsing recurses once per level of arrays
// and objects (and so does copying what it built), so a small body nested deeply enough would exhaust
// a request thread's stack.
class JsonDepth {
public:
    // Far deeper than any request the application sends, far shallower than what parsing can bear.
    static constexpr int MOST = 512;

    // True when arrays and objects outside strings nest more than `most` levels deep.
    static bool exceeds(std::string_view text, int most = MOST);
};

}  // namespace server::util
