#pragma once
// The learning record of the theater: an element of the theater page (before the
// player, takes no room) that hears the player's notifications at the stage, counts what
// is really played (PlayCounter) and hands one StudyRecord per span to the application's
// Uploader, which journals it and sends it for a signed-in pupil.
//
// A record is made, when anything was played since the last one:
//   every FLUSH_MS of running video, at a pause ("thtr9", also before a worked example),
//   at a stop or the end of the video ("thtr5", "thtr6", heard in the capture phase, before
//   the player moves on to the next video), when another video starts
//   ("thtr2", a quality switch included), when the page turns out ("pag8") and when it is
//   destroyed (leaving the theater, and quitting: the display tree is torn down at exit).
//
// The record's course is currentCourseID of "cfg", its topic the current topic of "tpc"
// (or the one holding the video) when the video started, its span the wall-clock time
// from the first moment it ran to the moment it was made. Its position also becomes the
// position of the last viewing when that is still this video (LastViewing::played).

#include <string>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/Element.h"
#include "pages/theater/record/PlayCounter.h"

namespace pages::theater::record {

class Recorder final : public orvex::ui::elements::element::Element {
public:
    static constexpr const char* CLASS_NAME = "pages.theater.record.Recorder";
    static constexpr platform::Millis FLUSH_MS = 30000;

    Recorder();

    const PlayCounter& counter() const { return counter_; }

private:
    void joined(orvex::events::OVEvent& event);
    void videoStarted(orvex::events::OVEvent& event);
    void streamStarted(orvex::events::OVEvent& event);
    void buffering(orvex::events::OVEvent& event);
    void bufferFull(orvex::events::OVEvent& event);
    void paused(orvex::events::OVEvent& event);
    void resumed(orvex::events::OVEvent& event);
    void stopped(orvex::events::OVEvent& event);
    void ticked(orvex::events::OVEvent& event);
    void rateChanged(orvex::events::OVEvent& event);
    void leaving(orvex::events::OVEvent& event);

    // Hands what was counted to the uploader as one record.
    void flush();

    PlayCounter counter_;
    int courseID_ = 0;
    int topicID_ = 0;
    std::string videoID_;
};

}  // namespace pages::theater::record
