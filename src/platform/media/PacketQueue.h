#pragma once
// Demuxed packets on their way from the read thread to one decoder.
//
// Every flush (a seek) bumps the serial; each packet carries the serial it was queued under,
// so a decoder notices the cut and drops what belongs to the old position. An empty packet
// is the end marker: the decoder drains.
//
// NOTE: abort() wakes every waiter for good; the queue is then only ever emptied.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/media/FfmpegHandles.h"

namespace platform::media {

class PacketQueue {
public:
    PacketQueue() = default;
    ~PacketQueue();
    PacketQueue(const PacketQueue&) = delete;
    PacketQueue& operator=(const PacketQueue&) = delete;

    // Takes the packet's data (the packet is left empty). False once aborted.
    bool put(AVPacket* packet);
    bool putEndMarker();
    // Drops everything and starts a new serial, which it returns.
    int flush();
    void abort();

    enum class Wait { Block, NoWait };
    enum class Got { Packet, Empty, Aborted };
    // Moves the oldest packet into packet and its serial into serial.
    Got get(AVPacket* packet, int& serial, Wait wait);

    int serial() const;
    bool aborted() const;
    std::size_t count() const;
    std::size_t bytes() const;

private:
    struct Entry {
        AVPacket* packet;
        int serial;
    };

    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Entry> entries_;
    std::size_t bytes_ = 0;
    int serial_ = 0;
    bool aborted_ = false;
};

}  // namespace platform::media
