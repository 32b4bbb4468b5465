#pragma once
// Where a line may break: between CJK characters (but not before closing or
// after opening punctuation), and after spaces elsewhere.

#include <vector>

#include "platform/text/Font.h"

namespace platform::text {

class LineBreaker {
public:
    static bool isCjk(char32_t c);
    static bool isSpace(char32_t c);
    static Script scriptOf(char32_t c);

    // result[i]: a line may begin at chars[i]. result[0] is false.
    static std::vector<bool> opportunities(const std::vector<char32_t>& chars);
};

}  // namespace platform::text
