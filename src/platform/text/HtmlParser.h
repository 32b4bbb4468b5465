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
    // Sizes one text may use, its base size included; a tag asking for yet another keeps the size
    // around it. Each size opens its fonts (a few milliseconds each, kept for the run), so markup
    // of hundreds of sizes (<font size="+1"> nested deeply) held up a frame for most of a second.
    static constexpr std::size_t MAX_SIZES = 16;

    static StyledText parse(std::string_view html, const RunStyle& base);

    // Text that parses back to `plain`: & < > " as entities, line breaks as
    // <br>, tabs as references. `plain` holds no CR or NUL (no field does).
    static std::string escape(std::string_view plain);
    // A value for a double-quoted attribute that parses back to `value`: line
    // breaks, tabs and whitespace at either end as character references.
    static std::string escapeAttribute(std::string_view value);
};

}  // namespace platform::text
