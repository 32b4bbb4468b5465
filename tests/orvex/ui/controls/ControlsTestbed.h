#pragma once
// What the control tests share (header only: the common widgets' tests use it
// too): a virtual-clock loop with a bare stage, a factory of their own, the
// committed asset library, captured traces, the controls registered as start-up
// registers them, and a log of the framework events that reach the stage.
//
//   controls_test::ControlsTestbed bed;
//   auto* button = bed.make<Button>(R"(<Button name="ok" x="10" y="10" width="" height=""
//                                      content="material.login.Button2"/>)");
//   bed.stage.injectClick(20, 20);
//   EXPECT_EQ(bed.heard(), (std::vector<std::string>{"btn1 ok", "btn2 ok", "btn3 ok"}));

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/springPicture/SpringPicture.h"
#include "orvex/events/OVEvent.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/effects/popClicker/PopClicker.h"
#include "orvex/ui/effects/roller/Roller.h"
#include "orvex/ui/elements/button/Button.h"
#include "orvex/ui/elements/element/EffectedSprite.h"
#include "orvex/ui/elements/element/Element.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "orvex/ui/elements/pin/Pin.h"
#include "orvex/ui/elements/radio/Radio.h"
#include "orvex/ui/elements/text/Text.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/system/Trace.h"

namespace controls_test {

// The registrations start-up makes for the controls and effects.
inline void registerControls() {
    using namespace orvex::ui;
    auto& r = orvex::factory::ClassRegistry::instance();
    r.addTag<elements::picture::Picture>("orvex.ui.elements.picture.Picture");
    r.addTag<elements::label::Label>("orvex.ui.elements.label.Label");
    r.addTag<elements::text::Text>("orvex.ui.elements.text.Text");
    r.addTag<elements::button::Button>("orvex.ui.elements.button.Button");
    r.addTag<elements::radio::Radio>("orvex.ui.elements.radio.Radio");
    r.addTag<elements::pin::Pin>("orvex.ui.elements.pin.Pin");
    r.add<common::springPicture::SpringPicture>("common.springPicture.SpringPicture");
    elements::element::EffectedSprite::signEffect(
        effects::roller::Roller::NAME,
        [](const std::string& parameter) { return std::make_unique<effects::roller::Roller>(parameter); });
    elements::element::EffectedSprite::signEffect(
        effects::popClicker::PopClicker::NAME, [](const std::string& parameter) {
            return std::make_unique<effects::popClicker::PopClicker>(parameter);
        });
}

// The framework event types the controls send, in the order of their tables.
inline const std::vector<std::string>& controlEventTypes() {
    static const std::vector<std::string> types{"btn1", "btn2", "btn3", "rdo1", "pin1", "pin2", "fl2", "fl3"};
    return types;
}

class ControlsTestbed {
public:
    explicit ControlsTestbed(int windowWidth = 1600, int windowHeight = 900) {
        stage.setSize(windowWidth, windowHeight);
        // Off the frame grid's origin: a frame wanted at time 0 would otherwise run as an
        // extra one inside the first runFrames().
        loop.advance(platform::Loop::FRAME_PERIOD_MS + 1);
        previousSink_ =
            platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
        orvex::factory::Factory::setAssetLibrary(&assets);
        registerControls();
        listen(controlEventTypes());
    }
    ~ControlsTestbed() {
        stage.removeChildren();
        platform::display::DisplayObject::releaseDestroyed();
        orvex::factory::Factory::setAssetLibrary(nullptr);
        platform::system::setTraceSink(previousSink_);
    }
    ControlsTestbed(const ControlsTestbed&) = delete;
    ControlsTestbed& operator=(const ControlsTestbed&) = delete;

    // Instantiates an XML template under `parent` (the stage by default).
    template <class T = orvex::ui::elements::element::Element>
    T* make(std::string_view xml, platform::display::Container* parent = nullptr) {
        auto& source = factory.addTemplate("test/T" + std::to_string(++templates_) + ".xml", xml);
        return dynamic_cast<T*>(source.createElement(parent ? parent : &stage));
    }

    // Logs "<type> <dataA> <dataB>" (empty slots left out) for each event of these types reaching the stage.
    void listen(const std::vector<std::string>& types) {
        for (const auto& type : types)
            stage.addEventListener(type, [this](platform::display::Event& event) {
                auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event);
                if (!ov)
                    return;
                std::string line = ov->type();
                for (const auto* slot : {&ov->dataA, &ov->dataB})
                    if (!slot->isNull()) {
                        line += ' ';
                        line += slot->toText();
                    }
                log_.push_back(line);
            });
    }
    // What reached the stage since the last call.
    std::vector<std::string> heard() { return std::exchange(log_, {}); }

    bool traced(std::string_view line) const {
        for (const auto& t : traces)
            if (t == line)
                return true;
        return false;
    }

    platform::Loop loop{platform::ClockKind::Virtual};
    platform::display::Stage stage{&loop};
    orvex::factory::Factory factory;
    platform::assets::AssetLibrary assets{std::string(ORBILO_SOURCE_DIR) + "/assets"};
    std::vector<std::string> traces;

private:
    platform::system::TraceSink previousSink_;
    std::vector<std::string> log_;
    int templates_ = 0;
};

}  // namespace controls_test
