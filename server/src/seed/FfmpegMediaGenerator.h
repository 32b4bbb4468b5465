#pragma once

#include <filesystem>
#include <string>

#include "seed/MediaGenerator.h"
#include "util/Log.h"

namespace server::seed {

// Makes the demo media with the ffmpeg command: H.264/AAC MP4 videos (coloured background, the
// video's Chinese title, a running clock and a progress bar; 640x360, 480x270 and 320x180 from one
// encode each) and PNG pictures of text. Jobs run in parallel, one single-threaded ffmpeg per core;
// pictures go in batches to share the start-up of the program. A video with cues gets its WebVTT
// file, and speaks each cue from its start (espeak-ng's Mandarin voice, mixed over a quieter tone).
// Files whose job has not changed
// since the last run (a manifest in the media folder remembers) are kept as they are.
class FfmpegMediaGenerator final : public MediaGenerator {
public:
    struct Options {
        std::filesystem::path font;  // a CJK font file
        unsigned workers = 0;        // 0: one per core
        int frameRate = 8;
        std::string program = "ffmpeg";
        // Speaks the lessons' lines (Mandarin voice "cmn"); without it the videos keep their tone.
        std::string speaker = "espeak-ng";
    };

    FfmpegMediaGenerator(Options options, util::Log& log);

    void generate(const MediaJobs& jobs, const std::filesystem::path& mediaFolder) override;

    static constexpr const char* MANIFEST = ".seed-manifest.json";

private:
    Options options_;
    util::Log& log_;
};

}  // namespace server::seed
