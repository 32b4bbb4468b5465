/*
 * Sorts the cues once and keeps beside them a running maximum of their ends, so a lookup can begin
 * at the last cue started and stop where nothing earlier still runs.
 */
#include "platform/media/CaptionTrack.h"

#include <algorithm>

namespace platform::media {

CaptionTrack::CaptionTrack(std::vector<CaptionCue> cues) : cues_(std::move(cues)) {
    std::stable_sort(cues_.begin(), cues_.end(),
                     [](const CaptionCue& a, const CaptionCue& b) { return a.start < b.start; });
    latestEnd_.reserve(cues_.size());
    double latest = 0;
    for (const CaptionCue& cue : cues_) {
        latest = latestEnd_.empty() ? cue.end : std::max(latest, cue.end);
        latestEnd_.push_back(latest);
    }
}

std::vector<const CaptionCue*> CaptionTrack::at(double time) const {
    std::vector<const CaptionCue*> showing;
    auto after = std::upper_bound(cues_.begin(), cues_.end(), time,
                                  [](double t, const CaptionCue& cue) { return t < cue.start; });
    // Cues 0-10, 2-3 and 5-6 give latestEnd_ 10, 10, 10: at 7 the walk passes all three and keeps
    // the first.
    for (auto i = static_cast<std::size_t>(after - cues_.begin()); i > 0 && latestEnd_[i - 1] > time; --i) {
        if (cues_[i - 1].end > time)
            showing.push_back(&cues_[i - 1]);
    }
    std::reverse(showing.begin(), showing.end());
    return showing;
}

}  // namespace platform::media
