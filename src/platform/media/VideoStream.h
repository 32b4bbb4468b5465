#pragma once
// Streams one video at a time from a web address (http/https, by progressive download;
// seeking past what has arrived asks the server for that byte range) or a local file.
//
//   play / close ........ start an address (closing the previous one) / stop and release all
//   pause / resume ...... hold and continue; seek(seconds) moves to that position
//   volume .............. 0 to 1, kept across play() calls
//   rate ................ media seconds per second, 0.5 to 2 (audio keeps its pitch), kept
//                         across play() and seek(); every time and length stays in media seconds
//   position ............ currentTime, bytesLoaded, bytesTotal, length (from the metadata)
//   pictures ............ handed to the attached VideoPlane in the loop's frames
//   notifications ....... VideoStreamEvent, in the order described there, always posted to
//                         the loop; none arrives after close() or the destructor
//
// Audio plays through SDL audio and is the master clock (the wall clock without audio).
// NOTE: loop thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/loop/Loop.h"
#include "platform/media/VideoMetadata.h"
#include "platform/media/VideoStreamEvent.h"
#include "platform/media/VideoStreamOptions.h"

namespace platform::display {
class VideoPlane;
}

namespace platform::media {

class StreamSession;

class VideoStream {
public:
    using Listener = std::function<void(VideoStreamEvent event)>;

    explicit VideoStream(Loop& loop, VideoStreamOptions options = {});
    // Closes without notifying anyone.
    ~VideoStream();
    VideoStream(const VideoStream&) = delete;
    VideoStream& operator=(const VideoStream&) = delete;

    void setListener(Listener listener);
    // Pictures go to this plane (nullptr: nowhere). Detach before the plane goes away.
    void attachPlane(display::VideoPlane* plane);
    display::VideoPlane* plane() const { return plane_; }

    // Closes what plays now (without PlaybackStopped) and starts the address, unpaused.
    void play(const std::string& address);
    void pause();
    void resume();
    void seek(double seconds);
    // Stops every thread and releases every buffer; sends PlaybackStopped first if a
    // playback had started and not yet ended.
    void close();

    void setVolume(double volume);
    double volume() const { return volume_; }
    void setRate(double rate);
    double rate() const { return rate_; }

    double currentTime() const;
    std::int64_t bytesLoaded() const;
    std::int64_t bytesTotal() const;  // 0 while unknown
    double length() const;            // seconds; 0 until the metadata says
    VideoMetadata metadata() const;
    bool isOpen() const { return session_ != nullptr; }
    // The download broke off before all data arrived (a server that went away, a connection
    // reset or timed out, a seek the server no longer answers). Set before the BufferFlushed
    // it causes; false again at the next play().
    bool dataLost() const;
    // Media seconds of the picture on the plane; negative before the first one of this play.
    double pictureTime() const;
    bool isPaused() const;

private:
    void onEvent(VideoStreamEvent event);
    void holdFrames(bool hold);
    void presentFrame();

    Loop& loop_;
    VideoStreamOptions options_;
    Listener listener_;
    display::VideoPlane* plane_ = nullptr;
    std::shared_ptr<StreamSession> session_;
    double volume_ = 1.0;
    double rate_ = 1.0;
    std::uint64_t frameCallback_ = 0;
    bool holding_ = false;
    bool startedDelivered_ = false;
    bool stoppedDelivered_ = false;
    bool audioSubsystem_ = false;
};

}  // namespace platform::media
