#pragma once
// Fifth level of the player: the captions of the current video.
//
//   "thtr2" (a video this player started) ... the cues of the last video go; the video's
//                                             `captions` address is fetched and read
//                                             (CaptionLoader), unless it is the address
//                                             already read (a quality switch)
//   every frame ......... the captions element shows the cues at the stream's media time
//                         (so they follow every rate, seek and restart), or nothing: when
//                         the pupil turned them off, the video has none, or something lies
//                         above the player on the page (the example and challenge pages).
//                         Frames are followed from a notification of the player (or a choice,
//                         or a track read) until a frame finds it not playing
//   "thtr26" on the page  the pupil's choice (the dashboard's pin, the key C): kept for
//                         the next run (CaptionChoice)
//   "thtr27" ............ (shown, available) after a choice, when a video's captions have
//                         been read or gone, and once the stream exists
//   "thtr28" ............ (text, in the first frame after its moment, when due) each time the captions shown
//   change

#include <memory>
#include <string>
#include <vector>

#include "orvex/events/OVEvent.h"
#include "pages/theater/movie/CaptionLoader.h"
#include "pages/theater/movie/FingerChecker.h"
#include "platform/display/Event.h"

namespace pages::theater::movie {

class Captions;

class CaptionPlayer : public FingerChecker {
public:
    CaptionPlayer();

    // Whether the pupil wants captions.
    bool captionsShown() const { return shown_; }
    // Whether the current video's captions have been read.
    bool captionsAvailable() const { return track_ != nullptr; }
    Captions* captions() const;

protected:
    void createdStream() override;
    void closingStream() override;
    // The example or challenge page lies above the player (later children of the page).
    bool covered() const;

private:
    void childrenCreated(orvex::events::OVEvent& event);
    void videoStarted(orvex::events::OVEvent& event);
    void toggleRequested(orvex::events::OVEvent& event);
    void followFrames(orvex::events::OVEvent& event);
    void followFrames();
    void frame(platform::display::Event& event);
    void showCues();
    void tellState();

    CaptionLoader loader_;
    CaptionLoader::Track track_;
    std::vector<const platform::media::CaptionCue*> showing_;  // the cues of the last frame
    double previousFrameTime_ = 0;                             // the media time of the last frame
    bool following_ = false;    // listening to frames: from a notification of the player until time stands
    std::string trackAddress_;  // the address track_ (or the load under way) was read from
    bool shown_;
};

}  // namespace pages::theater::movie
