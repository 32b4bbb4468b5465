/*
 * Keeps the current YUV picture with its viewport and visibility, and tells the rest of the
 * program when one of them changes. Each setter first turns away invalid or unchanged input, then
 * stores the value and ends in changed(), which bumps the serial and calls the listener. A call
 * that is turned away therefore causes no upload and no redraw.
 */
#include "platform/display/VideoPlane.h"

#include <cstring>

namespace platform::display {

bool VideoFrame::valid() const {
    if (width <= 0 || height <= 0)
        return false;
    int cw = (width + 1) / 2, ch = (height + 1) / 2;
    // Padding counts for the last row too: height 3 with strideY 8 needs 24 bytes of Y, even when
    // width is 5.
    return strideY >= width && strideU >= cw && strideV >= cw && y.size() >= std::size_t(strideY) * height &&
           u.size() >= std::size_t(strideU) * ch && v.size() >= std::size_t(strideV) * ch;
}

void VideoPlane::setFrame(VideoFrame&& frame) {
    if (!frame.valid())
        return;
    frame_ = std::move(frame);
    changed();
}

void VideoPlane::setFrame(const std::uint8_t* const planes[3], const int strides[3], int width, int height) {
    if (!planes || !strides || width <= 0 || height <= 0)
        return;
    if (!planes[0] || !planes[1] || !planes[2])
        return;
    int cw = (width + 1) / 2, ch = (height + 1) / 2;
    if (strides[0] < width || strides[1] < cw || strides[2] < cw)
        return;
    // Reuses the buffers of the previous frame: no allocation per frame at a steady size.
    frame_.width = width;
    frame_.height = height;
    auto copyPlane = [](std::vector<std::uint8_t>& out, int& outStride, const std::uint8_t* in, int inStride,
                        int w, int h) {
        // Rows are packed without padding, so the stored stride equals the plane's width whatever
        // the source stride was.
        outStride = w;
        out.resize(std::size_t(w) * h);
        for (int row = 0; row < h; ++row)
            std::memcpy(out.data() + std::size_t(row) * w, in + std::size_t(row) * inStride, std::size_t(w));
    };
    copyPlane(frame_.y, frame_.strideY, planes[0], strides[0], width, height);
    copyPlane(frame_.u, frame_.strideU, planes[1], strides[1], cw, ch);
    copyPlane(frame_.v, frame_.strideV, planes[2], strides[2], cw, ch);
    changed();
}

void VideoPlane::clear() {
    if (!frame_.valid())
        return;
    frame_ = VideoFrame{};
    changed();
}

void VideoPlane::setViewport(const Rect& windowPixels) {
    if (windowPixels == viewport_)
        return;
    viewport_ = windowPixels;
    changed();
}

void VideoPlane::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    changed();
}

void VideoPlane::changed() {
    // Raised before the listener runs, so a listener that reads frameSerial() sees the new value.
    ++serial_;
    if (onChange_)
        onChange_();
}

}  // namespace platform::display
