#pragma once

namespace platform::media {

struct VideoMetadata {
    double length = 0;  // seconds, from the container (0 when it does not say)
    int width = 0;      // pixels of the decoded picture (0 without video)
    int height = 0;
    double frameRate = 0;  // frames per second (0 without video or when unknown)
    bool hasVideo = false;
    bool hasAudio = false;  // an audio stream that is also being played
};

}  // namespace platform::media
