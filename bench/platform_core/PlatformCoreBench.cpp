// Platform core budgets:
//   - an idle window uses under 1 % of one core (whole-process CPU time while
//     the loop waits; --idle-seconds=N, default 10);
//   - one full-window redraw of a tree of 500 bitmaps costs under 3 times one
//     blit of a full-window texture (counter "ratio").
//
// A long list (BM_LongList*): 10,000 rows of 60 pixels (a background and an
// icon each) in a clipped viewport 600 pixels high, scrolled to the middle, so
// that about 10 rows are visible:
//   HitTest ..... the stage's hit test at a point of the list
//   Redraw ...... the list moves by one pixel, then one frame's redraw
//   Bounds/0 .... the list's bounds, nothing changed since the last query
//   Bounds/1 .... the list's bounds after one row moved
//
//   bench_platform_core                         everything
//   bench_platform_core --idle-seconds=2        a shorter idle measurement
//   bench_platform_core --benchmark_filter=Redraw

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Geometry.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

using namespace platform;
using display::Bitmap;
using display::Container;
using display::DisplayObject;
using render::Color;
using render::PixelBuffer;

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
double idleSeconds = 10;

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// 500 bitmaps tiling the window (25 x 20 cells) in 20 row containers, showing
// `distinct` different pictures.
void build500(display::Stage& stage, int distinct = 500) {
    constexpr int columns = 25, rows = 20;
    int cellW = (WIDTH + columns - 1) / columns, cellH = HEIGHT / rows;
    std::vector<render::SharedPixels> pictures;
    for (int i = 0; i < distinct; ++i) {
        auto pixels = std::make_shared<PixelBuffer>(cellW, cellH);
        for (int y = 0; y < cellH; ++y)
            for (int x = 0; x < cellW; ++x)
                pixels->set(x, y, Color{std::uint8_t(i * 12 + x), std::uint8_t(i * 7 + y), 128, 255});
        pictures.push_back(std::move(pixels));
    }
    for (int r = 0; r < rows; ++r) {
        auto* row = stage.emplaceChild<Container>();
        row->setY(r * cellH);
        for (int c = 0; c < columns; ++c) {
            auto* bitmap = row->addChild(
                std::make_unique<Bitmap>(pictures[std::size_t(r * columns + c) % pictures.size()]));
            bitmap->setX(c * cellW);
        }
    }
}

render::SharedPixels fullWindowPicture() {
    auto picture = std::make_shared<PixelBuffer>(WIDTH, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) picture->set(x, y, Color{std::uint8_t(x), std::uint8_t(y), 64, 255});
    return picture;
}

// A window of the benchmark's size, or none when the display cannot give one.
std::unique_ptr<window::Window> openWindow(Loop& loop, window::WindowMode mode) {
    window::WindowOptions options;
    options.mode = mode;
    options.width = WIDTH;
    options.height = HEIGHT;
    auto created = window::Window::create(loop, options);
    return created ? std::move(created.value()) : nullptr;
}

struct Scene {
    Loop loop{ClockKind::Virtual};
    std::unique_ptr<window::Window> window;
    render::SharedPixels picture = fullWindowPicture();

    explicit Scene(window::WindowMode mode, int distinct = 500) {
        window = openWindow(loop, mode);
        if (!window)
            return;
        build500(window->stage(), distinct);
        // Warm up: textures uploaded once, as in a running application.
        redraw();
        blit();
    }
    void redraw() {
        window->renderer().render(window->stage(), render::RenderMode::Always);
        window->renderer().finish();
    }
    void blit() {
        window->renderer().drawFullOutput(picture);
        window->renderer().finish();
    }
};

template <class F>
double timeOf(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void redrawRatio(benchmark::State& state, window::WindowMode mode) {
    Scene scene(mode, int(state.range(0)));
    if (!scene.window) {
        state.SkipWithError("no window available");
        return;
    }
    double tree = 0, blit = 0;
    for (auto _ : state) {
        tree += timeOf([&] { scene.redraw(); });
        blit += timeOf([&] { scene.blit(); });
    }
    state.counters["tree_ms"] = benchmark::Counter(tree * 1e3 / double(state.iterations()));
    state.counters["blit_ms"] = benchmark::Counter(blit * 1e3 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(tree / blit);
    state.SetLabel(scene.window->renderer().kind() == render::RendererKind::Hardware ? "hardware renderer"
                                                                                     : "software renderer");
}

void BM_RedrawTree500VsFullBlit_Headless(benchmark::State& state) {
    redrawRatio(state, window::WindowMode::Headless);
}
void BM_RedrawTree500VsFullBlit_Window(benchmark::State& state) {
    redrawRatio(state, window::WindowMode::Windowed);
}

void BM_RedrawTree500(benchmark::State& state) {
    Scene scene(window::WindowMode::Headless);
    for (auto _ : state) scene.redraw();
}

void BM_FullWindowBlit(benchmark::State& state) {
    Scene scene(window::WindowMode::Headless);
    for (auto _ : state) scene.blit();
}

// A window showing a static tree, the loop waiting on the real clock.
void BM_IdleWindowCpu(benchmark::State& state) {
    for (auto _ : state) {
        Loop loop(ClockKind::Real);
        window::WindowOptions options;
        options.mode = window::WindowMode::Windowed;
        auto created = window::Window::create(loop, options);
        if (!created) {
            state.SkipWithError(created.error().message.c_str());
            return;
        }
        auto window = std::move(created.value());
        build500(window->stage());
        // Let the first frames draw, then measure only the idle time.
        loop.runUntil([] { return false; }, 300);
        double cpuBefore = processCpuSeconds();
        auto wallBefore = std::chrono::steady_clock::now();
        std::uint64_t framesBefore = loop.frameCount();
        loop.startTimer(Millis(idleSeconds * 1000), TimerRepeat::Once, [&] { loop.quit(0); });
        loop.run();
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        double cpu = processCpuSeconds() - cpuBefore;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = benchmark::Counter(100.0 * cpu / wall);
        state.counters["idle_frames"] = benchmark::Counter(double(loop.frameCount() - framesBefore));
        window.reset();
        loop.drain();
    }
}

constexpr int LIST_ROWS = 10000;
constexpr int LIST_ROW_HEIGHT = 60;
constexpr int LIST_VIEW_HEIGHT = 600;

struct LongList {
    Loop loop{ClockKind::Virtual};
    std::unique_ptr<window::Window> window;
    Container* viewport = nullptr;
    Container* content = nullptr;

    LongList() {
        window = openWindow(loop, window::WindowMode::Headless);
        if (!window)
            return;
        auto background = PixelBuffer::solid(860, LIST_ROW_HEIGHT - 4, Color::rgb(0x24385f));
        auto icon = PixelBuffer::solid(40, 40, Color::rgb(0xf57e20));
        viewport = window->stage().emplaceChild<Container>();
        viewport->setPosition(100, 60);
        viewport->setClipRect(display::Rect{0, 0, 860, LIST_VIEW_HEIGHT});
        content = viewport->emplaceChild<Container>();
        for (int i = 0; i < LIST_ROWS; ++i) {
            auto* row = content->emplaceChild<Container>();
            row->setY(i * LIST_ROW_HEIGHT);
            row->addChild(std::make_unique<Bitmap>(background));
            row->addChild(std::make_unique<Bitmap>(icon))->setPosition(10, 8);
        }
        content->setY(-(LIST_ROWS / 2) * LIST_ROW_HEIGHT);
        redraw();
    }
    void redraw() {
        window->renderer().render(window->stage(), render::RenderMode::Always);
        window->renderer().finish();
    }
};

LongList& longList() {
    static LongList instance;
    return instance;
}

void BM_LongListHitTest(benchmark::State& state) {
    LongList& list = longList();
    if (!list.window) {
        state.SkipWithError("no window available");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(list.window->stage().pointerTargetAt(130, 300));
}

void BM_LongListRedraw(benchmark::State& state) {
    LongList& list = longList();
    if (!list.window) {
        state.SkipWithError("no window available");
        return;
    }
    double shift = 1;
    for (auto _ : state) {
        shift = -shift;
        list.content->setY(list.content->y() + shift);
        list.redraw();
    }
}

void BM_LongListBounds(benchmark::State& state) {
    LongList& list = longList();
    if (!list.window) {
        state.SkipWithError("no window available");
        return;
    }
    const bool change = state.range(0) != 0;
    DisplayObject* row = list.content->getChildAt(LIST_ROWS / 2);
    double shift = 1;
    for (auto _ : state) {
        if (change) {
            shift = -shift;
            row->setX(row->x() + shift);
        }
        benchmark::DoNotOptimize(list.content->getBounds(&list.window->stage()));
    }
}

}  // namespace

// Argument: how many different pictures the 500 bitmaps show.
BENCHMARK(BM_RedrawTree500VsFullBlit_Headless)
    ->Arg(500)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_RedrawTree500VsFullBlit_Window)->Arg(500)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RedrawTree500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullWindowBlit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongListHitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongListRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LongListBounds)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleWindowCpu)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

int main(int argc, char** argv) {
    // Our own flag, taken out before Google Benchmark sees the arguments.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const char* prefix = "--idle-seconds=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            idleSeconds = std::max(0.1, std::atof(argv[i] + std::strlen(prefix)));
        else
            rest.push_back(argv[i]);
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
