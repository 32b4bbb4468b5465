/*
 * Passes packets from one thread to another through a mutex-guarded deque that owns its own
 * AVPacket shells. put() moves the data in and get() moves it out, so the payload is not copied,
 * and bytes_ follows along. flush() cuts the stream by raising serial_, and abort() makes later
 * put() and get() calls fail.
 */
#include "platform/media/PacketQueue.h"

namespace platform::media {

PacketQueue::~PacketQueue() {
    for (Entry& e : entries_) {
        av_packet_free(&e.packet);
    }
}

bool PacketQueue::put(AVPacket* packet) {
    AVPacket* owned = av_packet_alloc();
    if (owned == nullptr) {
        av_packet_unref(packet);
        return false;
    }
    // Moved before the abort check, so the caller's packet ends up empty on failure too and can be
    // reused.
    av_packet_move_ref(owned, packet);
    std::lock_guard lock(mutex_);
    if (aborted_) {
        av_packet_free(&owned);
        return false;
    }
    bytes_ += static_cast<std::size_t>(owned->size) + sizeof(*owned);
    entries_.push_back(Entry{owned, serial_});
    ready_.notify_one();
    return true;
}

bool PacketQueue::putEndMarker() {
    // An allocated packet with no data: what avcodec_send_packet takes as "drain".
    AVPacket* marker = av_packet_alloc();
    if (marker == nullptr) {
        return false;
    }
    const bool ok = put(marker);
    // put() took only the contents, so the empty shell is still ours to free.
    av_packet_free(&marker);
    return ok;
}

int PacketQueue::flush() {
    std::lock_guard lock(mutex_);
    for (Entry& e : entries_) {
        av_packet_free(&e.packet);
    }
    entries_.clear();
    bytes_ = 0;
    ++serial_;
    ready_.notify_all();
    return serial_;
}

void PacketQueue::abort() {
    std::lock_guard lock(mutex_);
    aborted_ = true;
    ready_.notify_all();
}

PacketQueue::Got PacketQueue::get(AVPacket* packet, int& serial, Wait wait) {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Checked before the entries: after abort() the remaining packets are not handed out.
        if (aborted_) {
            return Got::Aborted;
        }
        if (!entries_.empty()) {
            Entry e = entries_.front();
            entries_.pop_front();
            // Same size formula as in put(), taken before the move empties e.packet.
            bytes_ -= static_cast<std::size_t>(e.packet->size) + sizeof(*e.packet);
            av_packet_move_ref(packet, e.packet);
            av_packet_free(&e.packet);
            serial = e.serial;
            return Got::Packet;
        }
        if (wait == Wait::NoWait) {
            return Got::Empty;
        }
        ready_.wait(lock);
    }
}

int PacketQueue::serial() const {
    std::lock_guard lock(mutex_);
    return serial_;
}

bool PacketQueue::aborted() const {
    std::lock_guard lock(mutex_);
    return aborted_;
}

std::size_t PacketQueue::count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::size_t PacketQueue::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

}  // namespace platform::media
