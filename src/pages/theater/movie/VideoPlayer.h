#pragma once
// Second level of the player: the video plane, playing a video, quality, navigation, the
// end of a video and volume.
//
//   playVideo (video, from) . the one way a video starts (from: the second it seeks to once
//                             started, as a quality switch does): it becomes the current video of
//                             "tpc", the stream plays the address of the current quality
//                             (URL3 for 3, URL2 for 2, URL1 otherwise), "thtr2" (its ID);
//                             an address downloaded whole plays from its file
//                             (download::director::LocalVideo)
//   requests on the page .... "thtr8" pause, "thtr10" resume, "thtr12" seek to fraction x
//                             duration, "thtr21" first, "thtr22" next, "thtr23" previous
//                             (wrapping), "rdo1" quality, "sond3"/"sond5" volume,
//                             "sond4" volume 0, "exma1" pause, "exma3" resume,
//                             "thtr24" playback rate
//   playback rate ........... one of PlaybackRate::RATES: the stream plays at it (through
//                             seeks, quality switches and the next videos), it is kept for
//                             the next run, and "thtr25" (the rate) goes out; the same rate
//                             or one not listed changes nothing
//   quality switch .......... "quality_1" to "quality_3"; another quality restarts the
//                             current video there and seeks, once it has started, to the
//                             whole second it had reached (below one second: from 0). The
//                             position belongs to that restart: another video, a failed
//                             stream or the start drop it; a switch before the restarted
//                             stream has started keeps it. Before this player has started a
//                             video (on every visit of the theater) a switch only records the
//                             quality, and previous and next do nothing
//   "thtr6" ................. after the topic's last video "exer1" (the topic ID),
//                             otherwise the next video
//   viewport ................ scaleVideoPlayer: the whole window width at 16:9, centred
//                             vertically; again at every window resize

#include <memory>
#include <string>

#include "orvex/events/OVEvent.h"
#include "pages/theater/data/TopicTable.h"
#include "pages/theater/movie/StreamCreator.h"
#include "platform/display/Geometry.h"
#include "platform/display/ResizeEvent.h"

namespace platform::display {
class VideoPlane;
}

namespace pages::theater::movie {

class VideoPlayer : public StreamCreator {
public:
    using Video = data::TopicTable::Video;

    VideoPlayer();

    // The viewport of the video in window pixels for a window of that size.
    static platform::display::Rect scaleVideoPlayer(int windowWidth, int windowHeight);

    // from: seconds to seek to once its stream has started (the way a quality switch
    // continues); 0 or less plays it from its beginning.
    void playVideo(const Video& video, double from = 0);
    int quality() const { return quality_; }
    // The second to seek to once the (re)started stream has started; 0 for none.
    double pendingPosition() const { return pendingPosition_; }
    platform::display::VideoPlane* plane() const { return plane_; }

protected:
    data::TopicTable* topics() const;
    void createdStream() override;
    void closingStream() override;
    void streamFailed() override;

private:
    void videoStartedPlaying(orvex::events::OVEvent& event);
    void completePlay(orvex::events::OVEvent& event);
    void pauseRequested(orvex::events::OVEvent& event);
    void resumeRequested(orvex::events::OVEvent& event);
    void seekRequested(orvex::events::OVEvent& event);
    void firstRequested(orvex::events::OVEvent& event);
    void nextRequested(orvex::events::OVEvent& event);
    void prevRequested(orvex::events::OVEvent& event);
    void toggleVideoQuality(orvex::events::OVEvent& event);
    void volumeRequested(orvex::events::OVEvent& event);
    void muteRequested(orvex::events::OVEvent& event);
    void rateRequested(orvex::events::OVEvent& event);
    void windowResized(platform::display::ResizeEvent& event);
    void fitPlane();
    void playNext();
    // playVideo, seeking to `position` (seconds, 0 for none) once the stream has started.
    void startVideo(const Video& video, double position);

    int quality_ = 3;
    // The video this player started last: "tpc" keeps the last visit's until then.
    Video video_;
    bool starting_ = false;  // its stream has not started yet
    double pendingPosition_ = 0;
    platform::display::VideoPlane* plane_ = nullptr;
    platform::display::Stage* planeStage_ = nullptr;
};

}  // namespace pages::theater::movie
