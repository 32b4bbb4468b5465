#pragma once
// The HTML subset of text fields: nested <font face size color>, <b>, <i>,
// <u>, <br>, <p align> and the XML entities (plus &nbsp; and numeric
// references). Anything else is shown as text or ignored, never an error;
// what is dropped is traced. Line breaks in the source are line breaks.

#include <string_view>

#include "platform/text/RunStyle.h"
#include "platform/text/StyledText.h"

namespace platform::text {

class HtmlParser {
public:
    // Tags nested deeper than this are ignored (their text is kept).
    static constexpr std::size_t MAX_DEPTH = 256;

    static StyledText parse(std::string_view html, const RunStyle& base);

    // The text with & < > " escaped, line breaks as <br>.
    static std::string escape(std::string_view plain);
};

}  // namespace platform::text
