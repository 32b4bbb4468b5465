#pragma once
// First level of the player: the stream, its notifications and the two ticks.
//
//   "pag7" on the page .... the stream is created (volume 1, the kept playback rate);
//                           createdStream() follows, then "thtr25" (the rate)
//   "pag8" on the page .... and on destroy: both ticks stop, the stream is closed and released
//   notifications ......... become "thtr3", "thtr7", "thtr9", "thtr11", "thtr13", "thtr14",
//                           "thtr17" to "thtr19", "thtr5" / "thtr6" (all bubbling, from the
//                           player), and move `playing` (PlayingStatus)
//   time tick (250 ms) .... "thtr4" (time, duration, playing) while duration > 0
//   buffer tick (50 ms) ... "thtr20" (bytes loaded, bytes total) while the total is known
//   a failed stream ....... streamFailed(): the address could not be played ("thtr5" first),
//                           or the download broke off before the end (what arrived still
//                           plays out and ends with "thtr5")
//
// Only playback stopped ends the ticks: a new video keeps them running, so `duration` keeps
// the previous video's value until the new metadata arrives. Every figure is in media seconds.

#include <cstdint>
#include <memory>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/Element.h"
#include "pages/theater/movie/PlayingStatus.h"
#include "platform/loop/Timer.h"
#include "platform/media/VideoStream.h"

namespace pages::theater::movie {

class StreamCreator : public orvex::ui::elements::element::Element {
public:
    static constexpr platform::Millis TIME_TICK_MS = 250;
    static constexpr platform::Millis BUFFER_TICK_MS = 50;

    StreamCreator();

    int playing() const { return playing_; }
    bool paused() const { return paused_; }
    int duration() const { return duration_; }
    // The stream's position in seconds; 0 without a stream.
    double time() const;
    double volume() const;
    // Media seconds per second; the kept rate without a stream.
    double rate() const;
    bool timeTicking() const { return timeTick_.active(); }
    bool bufferTicking() const { return bufferTick_.active(); }
    platform::media::VideoStream* stream() const { return stream_.get(); }

protected:
    // The stream exists (on "pag7"); the levels above attach it to the plane.
    virtual void createdStream() {}
    // The stream is about to be released.
    virtual void closingStream() {}
    // The address could not be played, or its download broke off.
    virtual void streamFailed() {}

    void setStreamVolume(double volume);
    void setStreamRate(double rate);
    // Sends a notification with the payload (time, duration, playing).
    void notify(std::string_view type);

private:
    void turnedIn(orvex::events::OVEvent& event);
    void turnedOut(orvex::events::OVEvent& event);
    void videoStarted(orvex::events::OVEvent& event);
    void destroyed(orvex::events::OVEvent& event);
    void streamEvent(platform::media::VideoStreamEvent event);
    void startTicks();
    void stopTicks();
    void timeTicked();
    void bufferTicked();
    void closeStream();

    std::unique_ptr<platform::media::VideoStream> stream_;
    int playing_ = PlayingStatus::STOPPED;
    bool paused_ = false;
    int duration_ = 0;
    platform::Timer timeTick_;
    platform::Timer bufferTick_;
};

}  // namespace pages::theater::movie
