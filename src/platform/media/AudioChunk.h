#pragma once
// Decoded audio already in the device's format: interleaved 32-bit floats.

#include <vector>

namespace platform::media {

struct AudioChunk {
    std::vector<float> samples;  // frames × channels; keeps its capacity across reuse
    int frames = 0;
    int offset = 0;  // frames already played (or cut off by a seek)
    double pts = 0;    // media seconds of the chunk's first frame
    double tempo = 1;  // media seconds per second heard: each frame stands for tempo / rate s
    int serial = 0;

    void clear() {
        frames = 0;
        offset = 0;
    }
};

}  // namespace platform::media
