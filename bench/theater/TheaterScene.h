#pragma once
// The theater's player and controls on a headless window with the real clock: the templates
// and assets of the application folder, a 1600 x 900 document, the page as the theater
// places its volume board, dashboard and player, and a topic of one video at an address.

#include <memory>
#include <string>

#include "orvex/ui/elements/element/Element.h"
#include "pages/theater/movie/Player.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Renderer.h"

namespace theaterbench {

class TheaterScene {
public:
    // appFolder holds uis/ and assets/.
    TheaterScene(const std::string& appFolder, int width, int height);
    ~TheaterScene();

    // The current topic: one video "V" at this address in every quality, with those captions
    // (an address, or none); the page turns in.
    void loadVideo(const std::string& address, const std::string& captions = {});
    // "thtr26", as the dashboard's captions pin sends it.
    void showCaptions(bool shown);
    // "thtr1" for "V", as the page sends it.
    void play();
    // "thtr24" with that rate, as the dashboard's speed radios send it.
    void chooseRate(double rate);
    // A pointer drag of the seek knob to that fraction of the track.
    void dragKnobTo(double fraction, bool release = true);
    void releaseKnob();

    platform::Loop& loop() { return loop_; }
    platform::display::Stage& stage() { return stage_; }
    pages::theater::movie::Player* player() const { return player_; }
    orvex::ui::elements::element::Element* page() const { return page_; }
    bool ok() const { return player_ != nullptr; }

private:
    platform::Loop loop_{platform::ClockKind::Real};
    platform::display::Stage stage_{&loop_};
    platform::net::HttpClient client_{loop_};
    std::unique_ptr<platform::render::Renderer> renderer_;
    std::unique_ptr<platform::assets::AssetLibrary> assets_;
    orvex::ui::elements::element::Element* page_ = nullptr;
    pages::theater::movie::Player* player_ = nullptr;
    platform::display::Point grabbed_;
};

}  // namespace theaterbench
