#pragma once
// Turns the packets of one queue into frames (send/receive), following the queue's serial:
// packets of an older serial are skipped, and a new serial flushes the codec first.

#include <atomic>
#include <functional>

#include "platform/media/FfmpegHandles.h"
#include "platform/media/PacketQueue.h"

namespace platform::media {

class Decoder {
public:
    Decoder(CodecContextPtr codec, PacketQueue& queue);
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    // Whether the frames of this packet (of that serial) are dropped unseen anyway: their codec
    // then skips those no other frame refers to (catching up to a seek target costs less).
    using Unseen = std::function<bool(const AVPacket& packet, int serial)>;
    void setUnseen(Unseen unseen) { unseen_ = std::move(unseen); }

    enum class Result { Frame, Drained, Aborted };
    // Blocks until a frame of the queue's current serial, the end of the stream, or abort.
    Result receive(AVFrame* frame);

    // Serial of the packets behind the last frame returned.
    int serial() const { return packetSerial_; }
    // The serial whose stream end has been fully decoded; -1 while none.
    int drainedSerial() const { return drainedSerial_.load(); }
    AVCodecContext* codec() const { return codec_.get(); }

private:
    CodecContextPtr codec_;
    PacketQueue& queue_;
    PacketPtr packet_{av_packet_alloc()};
    int packetSerial_ = -1;
    bool packetPending_ = false;
    std::atomic<int> drainedSerial_{-1};
    Unseen unseen_;
};

}  // namespace platform::media
