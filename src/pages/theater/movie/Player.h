#pragma once
// The theater's player (template "theater.movie.Player", the page's child "player"): the
// top of the chain StreamCreator, VideoPlayer, ExamplePlayer, FingerChecker, CaptionPlayer,
// Player.
//
//   "thtr1" at the stage ..... plays that video of the current topic, if it has one
//   busy icon ................ "theater.movie.Loading" on "thtr1", "thtr3", "thtr13" and
//                              "thtr18" at the stage, unless a child "loading" exists; it
//                              removes itself on "thtr17"
//   a failed stream .......... the busy icon goes and a popup says LOAD_FAILED; every
//                              control keeps working
//   keys (while nothing lies above the player on the page):
//     Space pause / resume, Left / Right seek 5 s, Up / Down volume by 0.1, M mute,
//     "[" / "]" the next slower / faster playback rate (nothing beyond 0.75 and 2),
//     C captions on / off; sent as the requests the controls send ("thtr8", "thtr10",
//     "thtr12", "sond3", "sond4", "sond5", "thtr24", "thtr26")

#include <string_view>

#include "orvex/events/OVEvent.h"
#include "pages/theater/movie/CaptionPlayer.h"
#include "platform/display/KeyboardEvent.h"

namespace pages::theater::movie {

class Player final : public CaptionPlayer {
public:
    static constexpr std::string_view TEMPLATE = "theater.movie.Player";
    static constexpr std::string_view LOADING_TEMPLATE = "theater.movie.Loading";
    static constexpr std::string_view LOADING_NAME = "loading";
    static constexpr std::string_view LOAD_FAILED = "视频加载失败";
    static constexpr double KEY_SEEK_SECONDS = 5;
    static constexpr double KEY_VOLUME_STEP = 0.1;

    Player();

    bool muted() const { return muted_; }

protected:
    void streamFailed() override;

private:
    void playTopic(orvex::events::OVEvent& event);
    void showLoading(orvex::events::OVEvent& event);
    void volumeSet(orvex::events::OVEvent& event);
    void mutedBySomeone(orvex::events::OVEvent& event);
    void keyPressed(platform::display::KeyboardEvent& event);
    void createLoading();

    bool muted_ = false;
    double unmutedVolume_ = 1;  // what M gives back
};

}  // namespace pages::theater::movie
