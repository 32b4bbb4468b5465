// Per-frame costs of the controls, headless (software renderer, 1600 x 900).
//
// Two lists of 10,000 rows of 50 units (a picture and a label each) in a 600-unit
// viewport with "Rolling:|":
//   dense (arg 0) .... every row is an element (what a plain template list does)
//   sparse (arg 1) ... only the 30 rows around the middle exist, as a clipping table
//                      keeps them, and one spacer marks the list's full height
// Each viewport has a background picture under its content, as the tables have.
//
//   DragFrame/n ....... one pointer move of a drag, then the frame (move delivery and
//                       hit test, bounds, "elm8", render)
//   InertiaFrame/n .... one inertia step, then the frame
//   DragLogic/n ....... the pointer move alone, without the frame's render
//   HitTest/n ......... the stage's hit test at a point of the list (every move does one)
//   Render/n .......... drawing the screen after the list moved by one unit
//   LabelTextFrame .... a label's text change shown on a screen without the lists:
//                       setText, re-anchoring, layout, rasterising, drawing
//   LabelSetText ...... the text change alone (setText and re-anchoring, which lays the
//                       text out to measure it), without the frame
//   IdleFrame ......... a frame in which nothing changed (baseline)
//
//   bench_controls [--benchmark_filter=Drag]

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "orvex/events/EffectEventType.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/effects/roller/Roller.h"
#include "orvex/ui/elements/element/EffectedSprite.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/loop/Loop.h"
#include "platform/system/Trace.h"
#include "platform/window/Window.h"

namespace {

using orvex::ui::effects::roller::Roller;
using orvex::ui::elements::element::Element;
using orvex::ui::elements::label::Label;

constexpr int ROWS = 10000;
constexpr int ROW_HEIGHT = 50;
constexpr int SPARSE_LIVE_ROWS = 30;

// The committed assets: ORBILO_APP_DIR's, else those of the source tree this file is in.
std::filesystem::path assetsFolder() {
    if (const char* app = std::getenv("ORBILO_APP_DIR"))
        return std::filesystem::path(app) / "assets";
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

std::string row(int index) {
    std::string xml = "<Element x=\"0\" y=\"";
    xml += std::to_string(index * ROW_HEIGHT);
    xml += "\" width=\"860\" height=\"\">";
    xml +=
        "<Picture x=\"0\" y=\"0\" width=\"\" height=\"\" "
        "content=\"material.theater.background.Background3\"/>";
    xml +=
        "<Label x=\"20\" y=\"35\" width=\"\" height=\"\" size=\"18\" color=\"0xffffff\" valign=\"middle\" "
        "text=\"Row ";
    xml += std::to_string(index + 1);
    xml += "\"/></Element>";
    return xml;
}

std::string list(const std::string& name, int firstRow, int rows, bool spacer) {
    std::string xml = "<Element name=\"";
    xml += name;
    xml +=
        "\" x=\"100\" y=\"100\" width=\"860\" height=\"600\" clipping=\"true\" effects=\"Rolling:|\">"
        "<Picture x=\"0\" y=\"0\" width=\"860\" height=\"600\" "
        "content=\"material.theater.background.Background1\"/>"
        "<Element name=\"content\" x=\"0\" y=\"0\" width=\"\" height=\"\">";
    for (int i = firstRow; i < firstRow + rows; ++i) xml += row(i);
    if (spacer) {
        xml += "<Picture x=\"0\" y=\"";
        xml += std::to_string(ROWS * ROW_HEIGHT - 1);
        xml += "\" width=\"1\" height=\"1\" content=\"material.theater.background.Background3\"/>";
    }
    return xml + "</Element></Element>";
}

// One headless window with both lists and a label, shared by every benchmark.
struct Screen {
    Screen() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform::system::setTraceSink([](std::string_view) {});
        platform::window::WindowOptions options;
        options.mode = platform::window::WindowMode::Headless;
        options.width = 1600;
        options.height = 900;
        auto made = platform::window::Window::create(loop, options);
        if (!made)
            std::abort();
        window = std::move(made.value());
        orvex::factory::Factory::setAssetLibrary(&assets);
        auto& registry = orvex::factory::ClassRegistry::instance();
        registry.addTag<orvex::ui::elements::picture::Picture>("orvex.ui.elements.picture.Picture");
        registry.addTag<Label>("orvex.ui.elements.label.Label");
        orvex::ui::elements::element::EffectedSprite::signEffect(
            Roller::NAME, [](const std::string& parameter) { return std::make_unique<Roller>(parameter); });

        const int middle = ROWS / 2;
        std::string xml =
            "<Element name=\"screen\" x=\"0\" y=\"0\" width=\"1600\" height=\"900\">"
            "<Label name=\"label\" x=\"1200\" y=\"100\" width=\"\" height=\"\" size=\"26\" "
            "color=\"0xffffff\" align=\"center\" text=\"0\"/>";
        xml += list("dense", 0, ROWS, false);
        xml += list("sparse", middle - SPARSE_LIVE_ROWS / 2, SPARSE_LIVE_ROWS, true);
        xml += "</Element>";
        auto* root = factory.addTemplate("bench/Screen.xml", xml).createElement(&window->stage());
        if (!root)
            std::abort();
        label = dynamic_cast<Label*>(root->findChildDeeply("label"));
        for (int i = 0; i < 2; ++i) {
            lists[i] = root->findChildDeeply(i == 0 ? "dense" : "sparse");
            rollers[i] = dynamic_cast<Roller*>(lists[i]->effects().at(0).get());
            // Scrolled to the middle, so that drags and flicks move freely.
            lists[i]->sendEvent(orvex::events::EffectEventType::ROLL_TO_Y, false, -middle * ROW_HEIGHT + 100,
                                1e9);
        }
        loop.runFrames(3);
    }

    // Shows one list (0 dense, 1 sparse, -1 none) and ends whatever moved before:
    // a press without a drag stops the inertia and any roll.
    void use(int which) {
        for (int i = 0; i < 2; ++i) lists[i]->setVisible(i == which);
        auto& stage = window->stage();
        stage.injectPointerDown(500, 400);
        stage.injectPointerUp(500, 400);
        loop.runFrames(2);
    }

    platform::Loop loop{platform::ClockKind::Virtual};
    std::unique_ptr<platform::window::Window> window;
    orvex::factory::Factory factory;
    platform::assets::AssetLibrary assets{assetsFolder()};
    Element* lists[2] = {};
    Roller* rollers[2] = {};
    Label* label = nullptr;
};

Screen& screen() {
    static Screen instance;
    return instance;
}

// A finger moving 3 units a frame up and down the viewport.
struct Zigzag {
    double y = 300;
    double step = 3;
    double next() {
        y += step;
        if (y > 650 || y < 150)
            step = -step;
        return y;
    }
};

void DragFrame(benchmark::State& state) {
    Screen& s = screen();
    s.use(int(state.range(0)));
    auto& stage = s.window->stage();
    stage.injectPointerDown(500, 400);
    stage.injectPointerMove(500, 300);
    s.loop.runFrames(1);
    Zigzag finger;
    auto* content = s.rollers[state.range(0)]->content();
    double travelled = 0, last = content->y();
    for (auto _ : state) {
        stage.injectPointerMove(500, finger.next());
        s.loop.runFrames(1);
        travelled += std::abs(content->y() - last);
        last = content->y();
    }
    stage.injectPointerUp(500, finger.y);
    state.counters["travelled"] = travelled;
}
BENCHMARK(DragFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void InertiaFrame(benchmark::State& state) {
    Screen& s = screen();
    const int which = int(state.range(0));
    s.use(which);
    auto& stage = s.window->stage();
    int flicks = 0;
    auto* content = s.rollers[which]->content();
    double travelled = 0, last = content->y();
    for (auto _ : state) {
        if (!s.rollers[which]->damping()) {
            state.PauseTiming();
            // A flick of 60 units per 10 ms, alternately up and down.
            const double direction = (flicks++ % 2 == 0) ? -1 : 1;
            stage.injectPointerDown(500, 400);
            stage.injectPointerMove(500, 400 + direction * 30);
            s.loop.runFrames(1);
            stage.injectPointerMove(500, 400 + direction * 90);
            s.loop.advance(10);
            stage.injectPointerUp(500, 400 + direction * 90);
            state.ResumeTiming();
        }
        s.loop.runFrames(1);
        travelled += std::abs(content->y() - last);
        last = content->y();
    }
    state.counters["flicks"] = flicks;
    state.counters["travelled"] = travelled;
}
BENCHMARK(InertiaFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void DragLogic(benchmark::State& state) {
    Screen& s = screen();
    s.use(int(state.range(0)));
    auto& stage = s.window->stage();
    stage.injectPointerDown(500, 400);
    stage.injectPointerMove(500, 300);
    stage.flushPointerMove();
    Zigzag finger;
    for (auto _ : state) {
        stage.injectPointerMove(500, finger.next());
        stage.flushPointerMove();
    }
    stage.injectPointerUp(500, finger.y);
}
BENCHMARK(DragLogic)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void HitTest(benchmark::State& state) {
    Screen& s = screen();
    s.use(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(s.window->stage().pointerTargetAt(500, 400));
}
BENCHMARK(HitTest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void Render(benchmark::State& state) {
    Screen& s = screen();
    const int which = int(state.range(0));
    s.use(which);
    auto* content = s.rollers[which]->content();
    double shift = 1;
    for (auto _ : state) {
        shift = -shift;
        content->setY(content->y() + shift);
        s.window->renderNow(platform::render::RenderMode::Always);
    }
}
BENCHMARK(Render)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void LabelTextFrame(benchmark::State& state) {
    Screen& s = screen();
    s.use(-1);
    int n = 0;
    for (auto _ : state) {
        ++n;
        std::string text = "第 ";
        text += std::to_string(n);
        text += " 节 · ";
        text += std::to_string(n % 1000);
        text += ".5%";
        s.label->setText(text);
        s.loop.runFrames(1);
    }
}
BENCHMARK(LabelTextFrame)->Unit(benchmark::kMicrosecond);

void LabelSetText(benchmark::State& state) {
    Screen& s = screen();
    s.use(-1);
    int n = 0;
    for (auto _ : state) {
        ++n;
        std::string text = "第 ";
        text += std::to_string(n);
        text += " 节";
        s.label->setText(text);
        benchmark::DoNotOptimize(s.label->field()->x());
    }
}
BENCHMARK(LabelSetText)->Unit(benchmark::kMicrosecond);

void IdleFrame(benchmark::State& state) {
    Screen& s = screen();
    s.use(1);
    for (auto _ : state) s.loop.runFrames(1);
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
