#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace server::seed {

// Breaks text into lines that fit a width when drawn at a font size: between any two Chinese
// characters, at blanks between Latin words, and at every "\n". Widths are estimated (a Chinese
// character is one em wide, a Latin one a little over half), which is enough for generated pictures.
class TextWrap {
public:
    static std::vector<std::string> lines(std::string_view text, int fontSize, int width);
    static double estimatedWidth(std::string_view text, int fontSize);
};

}  // namespace server::seed
