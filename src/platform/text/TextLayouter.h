#pragma once
// Lays styled text out into lines at a pixel scale: fonts and fallbacks per
// character, line breaks between CJK characters and after spaces, wrapping
// in a box, paragraph alignment.

#include <optional>

#include "platform/text/RunStyle.h"
#include "platform/text/StyledText.h"
#include "platform/text/TextAlign.h"
#include "platform/text/TextLayout.h"

namespace platform::text {

struct LayoutOptions {
    double scale = 1.0;               // pixels per stage unit
    std::optional<double> wrapWidth;  // stage units; unset: lines end only at "\n"
    // Width (stage units) that lines are aligned in; unset: the wrap width,
    // else the widest line.
    std::optional<double> alignWidth;
    TextAlign align = TextAlign::Left;  // for paragraphs that set none
    // The look of the caret line when the text is empty.
    RunStyle emptyStyle;
};

class TextLayouter {
public:
    static TextLayout layout(const StyledText& text, const LayoutOptions& options);

    // Pixel size of a style's font at a scale.
    static int pixelSize(double size, double scale);
};

}  // namespace platform::text
