#pragma once
// The system clipboard as text (SDL's). Without SDL video (some headless
// programs) a clipboard private to the process stands in.

#include <string>
#include <string_view>

namespace platform::text {

class Clipboard {
public:
    static void setText(std::string_view utf8);
    static std::string text();
};

}  // namespace platform::text
