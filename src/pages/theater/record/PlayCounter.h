#pragma once
// Turns the player's notifications into what was really played of one video: the media
// seconds played (at any rate) and the ranges of the video played at least once.
//
// The video runs between a full buffer ("thtr17") or a resume ("thtr11") and the next
// pause, buffer empty, seek start, stop or new video; only then do ticks ("thtr4") count.
// Running time is taken piecewise, so a pause, a stall, an example or a seek adds nothing.
//
// A tick or a stopping notification whose time is no plausible continuation of the last
// one (backwards, or further than the rate allows in the time that passed, plus
// JUMP_SLACK) is a jump: what was played ends at the last plausible time, and counting
// goes on from the new one. This also covers a seek whose start already reports the
// target.
//
// take() hands out what was counted since the last take, and the loop time spent running.

#include "app/record/CoveredRanges.h"
#include "platform/loop/Loop.h"

namespace pages::theater::record {

class PlayCounter {
public:
    static constexpr double JUMP_SLACK = 0.5;  // media seconds
    static constexpr double RATE_SLACK = 1.25;

    struct Counted {
        double playedSeconds = 0;
        app::record::CoveredRanges covered;
        double position = 0;
        // Loop time spent running, and when running first began within the take.
        platform::Millis playingMs = 0;
        platform::Millis since = 0;
    };

    void starting(platform::Millis now);              // "thtr2", "thtr3" (no time)
    void buffering(double t, platform::Millis now);   // "thtr3", "thtr14", "thtr18", "thtr13"
    void bufferFull(double t, platform::Millis now);  // "thtr17"
    void paused(double t, platform::Millis now);      // "thtr9"
    void resumed(double t, platform::Millis now);     // "thtr11"
    void stopped(double t, platform::Millis now);     // "thtr5", "thtr6"
    void tick(double t, platform::Millis now);        // "thtr4"
    void setRate(double rate);                        // "thtr25"

    bool running() const { return !stopped_ && !paused_ && !buffering_; }
    // Loop time spent running since the last take.
    platform::Millis playingMs(platform::Millis now) const;
    Counted take(platform::Millis now);

private:
    void update(double t, platform::Millis now);
    void open(double t, platform::Millis now);
    void extend(double t, platform::Millis now);
    void close(double t, platform::Millis now);
    void commit();

    bool stopped_ = true;
    bool paused_ = false;
    bool buffering_ = false;
    double rate_ = 1;

    bool open_ = false;
    double segmentStart_ = 0;
    double segmentEnd_ = 0;
    platform::Millis segmentAt_ = 0;  // loop time of segmentEnd_
    platform::Millis runningSince_ = 0;

    Counted counted_;
    bool hasSince_ = false;
};

}  // namespace pages::theater::record
