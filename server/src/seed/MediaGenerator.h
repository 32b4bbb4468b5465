#pragma once

#include <filesystem>

#include "seed/MediaJobs.h"

namespace server::seed {

// Makes the files of the seed's media jobs in a media folder. The seed does not care how; tests use
// one that only records the jobs, the server uses the ffmpeg command.
class MediaGenerator {
public:
    virtual ~MediaGenerator() = default;
    // Throws when a file cannot be made.
    virtual void generate(const MediaJobs& jobs, const std::filesystem::path& mediaFolder) = 0;
};

}  // namespace server::seed
