#pragma once
// The video layer beneath the whole display tree (held by the Stage, not in
// the tree). The video code hands it decoded YUV 4:2:0 frames; the renderer
// uploads them to a streaming texture and draws them into the viewport.
// NOTE: loop thread only (decoder threads post frames to the loop).

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/display/Geometry.h"

namespace platform::display {

// Planar YUV 4:2:0 (I420): Y is width x height, U and V are ceil(w/2) x ceil(h/2).
struct VideoFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> y, u, v;
    int strideY = 0, strideU = 0, strideV = 0;  // bytes per row of each plane

    bool valid() const;
};

class VideoPlane {
public:
    VideoPlane() = default;
    VideoPlane(const VideoPlane&) = delete;
    VideoPlane& operator=(const VideoPlane&) = delete;

    // Moves the frame in (no copy). An invalid frame is ignored.
    void setFrame(VideoFrame&& frame);
    // Copies the planes; `planes` and `strides` are Y, U, V.
    void setFrame(const std::uint8_t* const planes[3], const int strides[3], int width, int height);
    // Drops the picture; nothing is drawn until the next frame.
    void clear();
    bool hasFrame() const { return frame_.valid(); }
    const VideoFrame& frame() const { return frame_; }
    // Bumped by every change of the picture (the renderer re-uploads on change).
    std::uint64_t frameSerial() const { return serial_; }

    // Where the picture goes, in window (stage) pixels. The picture is stretched to it.
    const Rect& viewport() const { return viewport_; }
    void setViewport(const Rect& windowPixels);
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    // The stage installs this to hear of changes (to request a redraw).
    void setChangeListener(std::function<void()> listener) { onChange_ = std::move(listener); }

private:
    void changed();

    VideoFrame frame_;
    Rect viewport_;
    bool visible_ = true;
    std::uint64_t serial_ = 0;
    std::function<void()> onChange_;
};

}  // namespace platform::display
