#pragma once
// FFmpeg's subtitle decoders hand over each cue as an ASS dialogue line
// ("ReadOrder,Layer,Style,Name,MarginL,MarginR,MarginV,Effect,Text"); the captions are
// its text as plain lines: override blocks "{...}" dropped, "\N" a line break, "\h" a
// non-breaking space, "\{" and "\}" literal braces; blank lines are dropped and each
// line loses the blanks at its ends.

#include <string>
#include <string_view>
#include <vector>

namespace platform::media {

std::vector<std::string> dialogueLines(std::string_view dialogue);

}  // namespace platform::media
