#pragma once
// Reads a captions file (WebVTT, or SRT) from memory through FFmpeg's own demuxers and
// decoders: an AVIOContext over the bytes, the "webvtt" or "srt" demuxer (nothing else
// is allowed to open them; CueBlocks first drops the WebVTT blocks it would stop at),
// and the decoder of its stream, whose dialogue markup
// becomes plain lines (DialogueText).
//
//   read(bytes) ... the cues, ordered by start; a cue that cannot be read (no time,
//                   an end not after its start, text that is not UTF-8, no text) is
//                   skipped and the rest kept. An error, with one line for a trace, for
//                   bytes over MOST_BYTES, bytes that are not captions, and captions
//                   without a valid cue.
//
// Safe on any thread (each call has its own FFmpeg objects).

#include <cstddef>
#include <string_view>

#include "platform/Result.h"
#include "platform/media/CaptionTrack.h"

namespace platform::media {

class CaptionReader {
public:
    static constexpr std::size_t MOST_BYTES = 2 * 1024 * 1024;

    static Result<CaptionTrack> read(std::string_view bytes);
};

}  // namespace platform::media
