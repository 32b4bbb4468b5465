#pragma once
// One decoded picture in YUV 4:2:0 planar form, ready for the video plane.

#include "platform/media/FfmpegHandles.h"

namespace platform::media {

struct VideoFrame {
    FramePtr frame{av_frame_alloc()};
    double pts = 0;       // seconds from the start of the media
    double duration = 0;  // seconds this picture stays
    int serial = 0;

    void clear() { av_frame_unref(frame.get()); }
};

}  // namespace platform::media
