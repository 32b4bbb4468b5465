#pragma once

namespace platform::text {

// Horizontal placement of each line inside the text's box.
enum class TextAlign { Left, Center, Right };

}  // namespace platform::text
