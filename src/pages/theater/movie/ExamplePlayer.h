#pragma once
// Third level of the player: the worked-example schedule.
//
// It passes everything through for now. The schedule belongs here: rebuild "exm" on "thtr2"
// (sending "plyt4" with the table), restart its clock on "thtr3", and on "thtr4" send "exma1"
// (bubbling, with the due example) when one falls due; VideoPlayer already pauses the stream
// on "exma1" and resumes it on "exma3" heard on the page. What it may use from below:
// time(), duration(), playing(), paused(), topics() and the current video of "tpc".

#include "pages/theater/movie/VideoPlayer.h"

namespace pages::theater::movie {

class ExamplePlayer : public VideoPlayer {
public:
    ExamplePlayer();
};

}  // namespace pages::theater::movie
