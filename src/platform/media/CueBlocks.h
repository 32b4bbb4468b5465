#pragma once
// FFmpeg 5.1's webvtt demuxer stops reading at the first block it cannot take for a cue:
// a STYLE or REGION block, or a cue whose timing line is broken, and every later cue is
// lost. So before it sees a WebVTT text, the blocks it would stop at are dropped whole:
// kept are the header, NOTE blocks (it skips them itself) and blocks whose first or
// second line is a timing line of the shape it reads ("mm:ss.ttt" or "hh:mm:ss.ttt",
// "-->", the same again). Reading the times and the text stays FFmpeg's.

#include <string>
#include <string_view>

namespace platform::media {

// The text with only the blocks FFmpeg can read; text that does not start with the WEBVTT
// header (after a byte-order mark) is returned as it is.
std::string readableCueBlocks(std::string_view text);

}  // namespace platform::media
