// The captions of a lesson video: CaptionReader::read (FFmpeg's webvtt and srt demuxers
// and decoders over the bytes in memory, the dialogue markup reduced to lines), then the
// player's lookup. Input: the captions file. Expectations:
//
//   reading .... over MOST_BYTES, or no cue: an error with a text; otherwise at least one
//                cue, ordered by start, each ending after it starts, each with lines of
//                valid UTF-8 that are neither empty nor carry a line break
//   lookup ..... at each cue's start and just before its end, that cue is among those
//                shown; at its end it is not; what is shown is in start order

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/media/CaptionReader.h"
#include "platform/text/Utf8.h"
#include "support/FuzzEnvironment.h"

namespace {

using fuzz::support::fail;
using platform::media::CaptionCue;
using platform::media::CaptionReader;
using platform::media::CaptionTrack;

bool shows(const CaptionTrack& track, double time, const CaptionCue& cue) {
    const auto shown = track.at(time);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        if (shown[i - 1]->start > shown[i]->start)
            fail("the cues shown together are not in start order");
    }
    for (const CaptionCue* one : shown) {
        if (one == &cue)
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::support::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto read = CaptionReader::read(bytes);
    if (!read.ok()) {
        if (read.error().message.empty())
            fail("an error without a text");
        return 0;
    }
    const CaptionTrack& track = read.value();
    if (track.empty())
        fail("captions without a cue");
    double previous = -INFINITY;
    for (const CaptionCue& cue : track.cues()) {
        if (cue.start < previous)
            fail("cues out of start order");
        previous = cue.start;
        if (!(cue.end > cue.start))
            fail("a cue that does not end after its start");
        if (cue.lines.empty())
            fail("a cue without lines");
        for (const auto& line : cue.lines) {
            if (line.empty() || line.find('\n') != std::string::npos || !platform::text::Utf8::isValid(line))
                fail("a line that is empty, broken or not UTF-8");
        }
        if (!shows(track, cue.start, cue) || !shows(track, std::nextafter(cue.end, cue.start), cue) ||
            shows(track, cue.end, cue))
            fail("the lookup misses a cue or shows it past its end");
    }
    return 0;
}
