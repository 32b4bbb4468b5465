#pragma once
// The fully resolved look of a stretch of characters.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/text/TextAlign.h"
#include "platform/text/TextFormat.h"
#include "platform/text/Utf8.h"

namespace platform::text {

struct RunStyle {
    static constexpr double DEFAULT_SIZE = 12.0;
    static constexpr double MIN_SIZE = 1.0;
    // Larger sizes only cost memory; nothing on a 1600 by 900 stage needs them.
    static constexpr double MAX_SIZE = 512.0;
    // Longer face names (in bytes) are ignored: no family is named so, and the
    // generated markup keeps every tag short enough to be read as one.
    static constexpr std::size_t MAX_FACE_LENGTH = 256;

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
        // The same bounds as the markup's, so that a field's generated HTML reads back.
        if (format.face) {
            std::string face = Utf8::sanitize(*format.face);
            if (face.size() <= MAX_FACE_LENGTH)
                out.face = std::move(face);
        }
        if (format.size && std::isfinite(*format.size))
            out.size = std::clamp(*format.size, MIN_SIZE, MAX_SIZE);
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
