#pragma once
// A character and paragraph format in which every field may be left unset:
// unset fields keep what the text already has when the format is applied.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/text/TextAlign.h"

namespace platform::text {

struct TextFormat {
    std::optional<std::string> face;     // family name, resolved through fontconfig
    std::optional<double> size;          // in stage units (pixels at scale 1)
    std::optional<std::uint32_t> color;  // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextAlign> align;

    // This format with every field that `over` sets taken from `over`.
    TextFormat overriddenBy(const TextFormat& over) const {
        TextFormat out = *this;
        if (over.face)
            out.face = over.face;
        if (over.size)
            out.size = over.size;
        if (over.color)
            out.color = over.color;
        if (over.bold)
            out.bold = over.bold;
        if (over.italic)
            out.italic = over.italic;
        if (over.underline)
            out.underline = over.underline;
        if (over.align)
            out.align = over.align;
        return out;
    }

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

}  // namespace platform::text
