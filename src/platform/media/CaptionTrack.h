#pragma once
// The cues of one video, ordered by start (cues that start together keep their file
// order), with the lookup the player makes every frame.
//
//   at(t) ... the cues showing at media second t (start <= t < end), earliest first.
//             Found by halves: the last cue starting at or before t, then back through
//             the cues still running (a running maximum of the ends stops the walk).

#include <vector>

#include "platform/media/CaptionCue.h"

namespace platform::media {

class CaptionTrack {
public:
    CaptionTrack() = default;
    explicit CaptionTrack(std::vector<CaptionCue> cues);

    const std::vector<CaptionCue>& cues() const { return cues_; }
    bool empty() const { return cues_.empty(); }
    std::vector<const CaptionCue*> at(double time) const;

private:
    std::vector<CaptionCue> cues_;
    std::vector<double> latestEnd_;  // latestEnd_[i]: the latest end of cues 0..i
};

}  // namespace platform::media
