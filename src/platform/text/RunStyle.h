#pragma once
// The fully resolved look of a stretch of characters.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/text/TextAlign.h"
#include "platform/text/TextFormat.h"

namespace platform::text {

struct RunStyle {
    static constexpr double DEFAULT_SIZE = 12.0;
    static constexpr double MIN_SIZE = 1.0;
    // Larger sizes only cost memory; nothing on a 1600 by 900 stage needs them.
    static constexpr double MAX_SIZE = 512.0;

    std::string face;  // empty: the face fontconfig prefers for Chinese
    double size = DEFAULT_SIZE;
    std::uint32_t color = 0x000000;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // Paragraph alignment given by the markup; unset: the field's default.
    std::optional<TextAlign> align;

    RunStyle with(const TextFormat& format) const {
        RunStyle out = *this;
        if (format.face)
            out.face = *format.face;
        if (format.size)
            out.size = *format.size;
        if (format.color)
            out.color = *format.color & 0xFFFFFFu;
        if (format.bold)
            out.bold = *format.bold;
        if (format.italic)
            out.italic = *format.italic;
        if (format.underline)
            out.underline = *format.underline;
        if (format.align)
            out.align = *format.align;
        return out;
    }

    friend bool operator==(const RunStyle&, const RunStyle&) = default;
};

}  // namespace platform::text
