#include "platform/media/Decoder.h"

namespace platform::media {

Decoder::Decoder(CodecContextPtr codec, PacketQueue& queue) : codec_(std::move(codec)), queue_(queue) {}

Decoder::Result Decoder::receive(AVFrame* frame) {
    for (;;) {
        if (queue_.serial() == packetSerial_) {
            int got = 0;
            do {
                if (queue_.aborted()) {
                    return Result::Aborted;
                }
                got = avcodec_receive_frame(codec_.get(), frame);
                if (got >= 0) {
                    return Result::Frame;
                }
                if (got == AVERROR_EOF) {
                    drainedSerial_ = packetSerial_;
                    avcodec_flush_buffers(codec_.get());
                    return Result::Drained;
                }
                // A broken frame is skipped; only EAGAIN means the codec wants more input.
            } while (got != AVERROR(EAGAIN));
        }
        for (;;) {
            if (packetPending_) {
                packetPending_ = false;
            } else {
                const int previous = packetSerial_;
                if (queue_.get(packet_.get(), packetSerial_, PacketQueue::Wait::Block) ==
                    PacketQueue::Got::Aborted) {
                    return Result::Aborted;
                }
                if (previous != packetSerial_) {
                    avcodec_flush_buffers(codec_.get());
                }
            }
            if (queue_.serial() == packetSerial_) {
                break;
            }
            av_packet_unref(packet_.get());  // from before a seek
        }
        // An empty packet asks the codec to drain.
        const AVPacket* input =
            packet_->data != nullptr || packet_->side_data_elems > 0 ? packet_.get() : nullptr;
        if (unseen_) {
            // Taken per packet: frame threads copy it with the packet they are handed.
            codec_->skip_frame =
                input != nullptr && unseen_(*input, packetSerial_) ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        }
        const int sent = avcodec_send_packet(codec_.get(), input);
        if (sent == AVERROR(EAGAIN)) {
            packetPending_ = true;  // the codec wants its frames taken first
        } else {
            av_packet_unref(packet_.get());
        }
    }
}

}  // namespace platform::media
