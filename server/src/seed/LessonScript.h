#pragma once

#include <string>
#include <vector>

#include "seed/MediaJobs.h"

namespace server::seed {

// What a demo lesson video says: a greeting, the lesson's title, a word of advice and a goodbye
// (fewer lines for short videos), spread evenly across the video, each line in a slot of its own.
class LessonScript {
public:
    static std::vector<MediaJobs::Cue> cues(const std::string& title, int seconds);
    // The cues as a WebVTT file.
    static std::string webvtt(const std::vector<MediaJobs::Cue>& cues);
    // "00:01.250" for 1.25 seconds.
    static std::string timestamp(double seconds);
};

}  // namespace server::seed
