#pragma once
// Third level of the player: the worked-example schedule.
//
//   "thtr2" (a video started) ... the current video of "tpc" becomes the one watched;
//                                 "getTopicXml" {CourseID, TopicID of the current topic}
//                                 (cache allowed, answer to the player only)
//   its answer .................. "exm" is rebuilt from the root's children; "plyt4"
//                                 (bubbling) with the table, for the progress bar
//   "thtr3" (playback started) .. the previous time goes back to 0
//   "thtr4" (t, d, s) ........... only while the video runs (PLAYING, or STOPPED and not
//                                 paused: all data arrived, the rest playing out): with
//                                 0 < t - previous < max(1, rate) the
//                                 first example of the watched video with
//                                 previous <= second <= t is due: "exma2", it becomes
//                                 the current example, "exma1" with it (both bubbling);
//                                 the previous time becomes t
// So an example is due when normal playback passes its second; a seek or any jump of
// max(1, rate) media seconds or more passes over examples, and while the video is paused or buffering
// nothing falls due and the previous time stays. VideoPlayer pauses the
// stream on "exma1" and resumes it on "exma3".

#include "pages/theater/data/ExampleTable.h"
#include "pages/theater/movie/VideoPlayer.h"

namespace pages::theater::movie {

class ExamplePlayer : public VideoPlayer {
public:
    static constexpr const char* TOPIC_XML = "getTopicXml";

    ExamplePlayer();

    const Video& watchedVideo() const { return watched_; }
    double previousTime() const { return previousTime_; }

private:
    void videoStarted(orvex::events::OVEvent& event);
    void playbackStarted(orvex::events::OVEvent& event);
    void timeTicked(orvex::events::OVEvent& event);
    // Whether a tick of this status comes from a video that is running.
    bool running(int status) const;
    void examplesArrived(const orvex::ui::elements::element::DataBinding::Answer& answer);
    void dropReferences(orvex::events::OVEvent& event);

    Video watched_;
    double previousTime_ = 0;
};

}  // namespace pages::theater::movie
