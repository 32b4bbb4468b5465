#pragma once
// Text as a sequence of styled spans; "\n" inside a span is a hard line break.

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/RunStyle.h"

namespace platform::text {

struct Span {
    std::string text;  // valid UTF-8
    RunStyle style;
    friend bool operator==(const Span&, const Span&) = default;
};

struct StyledText {
    std::vector<Span> spans;

    // Appends, merging with the last span when the style is the same.
    void append(std::string_view text, const RunStyle& style) {
        if (text.empty()) {
            return;
        }
        if (!spans.empty() && spans.back().style == style) {
            spans.back().text.append(text);
        } else {
            spans.push_back(Span{std::string(text), style});
        }
    }

    std::string plainText() const {
        std::string out;
        for (const Span& span : spans) {
            out += span.text;
        }
        return out;
    }

    bool empty() const { return spans.empty(); }
};

}  // namespace platform::text
