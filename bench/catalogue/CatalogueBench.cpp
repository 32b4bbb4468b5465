// The course catalogue with a whole catalogue of 1000 courses, headless (software
// renderer, 1600 x 900), the catalogue placed as the home pages place it (x 200,
// 1400 x 900):
//
//   AnswerToFirstFrame ....... on a fresh catalogue, from the parsed answer reaching
//                              the table and the choosers (the list is filtered and
//                              ordered, the cards near the view are built) to the
//                              end of the first frame drawn with them; goal < 50 ms
//   AnswerOnly, FirstFrameOnly  the two halves of it
//   ReplacingAnswerToFrame ... a second answer while the catalogue is open (its
//                              cards are deleted first)
//   AnswerTextToFirstFrame ... the same from the answer's JSON text (about 480 kB),
//                              parsing included
//   FlickFrame ............... one frame while flicks scroll the grid up and down
//                              (inertia step, "elm8", clipping of 1000 clips, cards
//                              built as they come near, drawing), against one blit
//                              of a full-window texture (counter "ratio"; goal < 3)
//   Memory ................... resident memory before the catalogue, what the empty
//                              catalogue adds once drawn, and what the 1000-course
//                              answer with its cards adds (counters in MB; run alone:
//                              --benchmark_filter=Memory)
//
//   bench_catalogue [--benchmark_filter=Flick]

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/clippingTable/Clip.h"
#include "common/courseTable/Table.h"
#include "common/springPicture/SpringPicture.h"
#include "orvex/data/provider/DataProvider.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/ProviderBinding.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Factory.h"
#include "app/Reference.h"
#include "orvex/ui/effects/popClicker/PopClicker.h"
#include "orvex/ui/effects/roller/Roller.h"
#include "orvex/ui/elements/button/Button.h"
#include "orvex/ui/elements/document/Document.h"
#include "orvex/ui/elements/element/EffectedSprite.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/loop/Loop.h"
#include "platform/render/PixelBuffer.h"
#include "platform/system/Trace.h"
#include "platform/window/Window.h"

namespace {

using Json = nlohmann::ordered_json;
using common::courseTable::Table;
using orvex::ui::effects::roller::Roller;

constexpr int COURSES = 1000;
constexpr int WIDTH = 1600;
constexpr int HEIGHT = 900;

// The application folder: ORBILO_APP_DIR, else the source tree this file is in.
std::filesystem::path appFolder() {
    if (const char* app = std::getenv("ORBILO_APP_DIR"))
        return app;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A catalogue like the demo one, a thousand courses long: every level and year,
// nine subjects, eight versions; one course in twenty without video.
Json catalogueAnswer() {
    static const char* levels[] = {"小学", "初中", "高中"};
    static const char* years[] = {"一", "二", "三", "四", "五", "六"};
    static const char* subjects[] = {"数学", "语文", "英语", "物理", "化学", "生物", "历史", "地理", "科学"};
    static const char* versions[] = {"人教版",   "部编版", "外研版",  "教科版",
                                     "北师大版", "湘教版", "人教A版", "苏教版"};
    Json list = Json::array();
    for (int i = 0; i < COURSES; ++i) {
        const int level = i % 3, year = (i / 3) % (level == 0 ? 6 : 3), subject = (i / 7) % 9;
        const std::string grade = std::string(levels[level]) + years[year] + "年级";
        Json r;
        r["CourseID"] = i + 1;
        r["CourseName"] = grade + subjects[subject] + " 第" + std::to_string(i / 21 + 1) + "册";
        r["CoursePicture"] = "";
        r["CourseVersion"] = versions[(i / 5) % 8];
        r["Grade"] = level * 6 + year + 1;
        r["GradeName"] = grade;
        r["Subject"] = subject + 1;
        r["SubjectName"] = subjects[subject];
        r["CourseTotalTime"] = i % 20 == 19 ? 0 : 600 + i;
        r["CourseStudyedTime"] = (i * 37) % 4000;
        r["PlanTime"] = 7200;
        r["WatchTime"] = i % 13;
        r["CourseStar"] = i % 6;
        r["TeacherName"] = "王老师";
        r["TopicCount"] = 4;
        list.push_back(std::move(r));
    }
    Json answer;
    answer["State"] = 1;
    answer["Data"]["MyCourseList"] = std::move(list);
    answer["Data"]["TotalCount"] = COURSES;
    answer["Message"] = "";
    return answer;
}

struct Screen {
    Screen() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        platform::system::setTraceSink([](std::string_view) {});
        platform::window::WindowOptions options;
        options.mode = platform::window::WindowMode::Headless;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.headlessDpi = 72;
        auto made = platform::window::Window::create(loop, options);
        if (!made)
            std::abort();
        window = std::move(made.value());
        registerClasses();
        orvex::data::provider::ProviderBinding::install();
        orvex::factory::Factory::setAssetLibrary(&assets);
        auto& factory = orvex::factory::Factory::instance();
        const auto uis = appFolder() / "uis";
        for (const char* folder : {"common/dropTable", "common/courseTable"})
            for (const auto& entry : std::filesystem::directory_iterator(uis / folder))
                factory.addTemplate(std::string(folder) + "/" + entry.path().filename().string(),
                                    readFile(entry.path()));
        factory.addTemplate("bench/Root.xml",
                            R"(<Document x="0" y="0" width="100%" height="100%" stage="1600,900">
                <Data name="getCourse" method="Course/GetCourse"/>
            </Document>)");
        factory.addTemplate("bench/Home.xml", R"(<Element x="0" y="0" width="100%" height="100%">
                <common.courseTable.Page x="200" y="0" width="100%-200" height="100%"/>
            </Element>)");
        auto* document = factory.createDocument("bench.Root", &window->stage());
        if (!document)
            std::abort();
        memoryBefore = residentMegabytes();
        this->document = document;
        openHome();
        memoryEmpty = residentMegabytes();
        answerText = catalogueAnswer().dump();
        answer = std::make_shared<const Json>(Json::parse(answerText));
        deliver();
        loop.runFrames(3);
        memoryAfter = residentMegabytes();
        // Warm up the blit's texture, as a running application has its textures.
        blit();
    }

    // A fresh catalogue, as each visit of a home page makes one; drawn once, empty.
    void openHome() {
        if (home)
            home->removeFromStage();
        home = orvex::factory::Factory::instance().findTemplate("bench.Home")->createElement(document);
        table = dynamic_cast<Table*>(home->findChildDeeply("table"));
        roller = dynamic_cast<Roller*>(table->effects().at(0).get());
        frame();
    }

    static void registerClasses() {
        using namespace orvex::ui;
        app::Reference::registerClasses();
        auto& r = orvex::factory::ClassRegistry::instance();
        r.addTag<elements::picture::Picture>("orvex.ui.elements.picture.Picture");
        r.addTag<elements::label::Label>("orvex.ui.elements.label.Label");
        r.addTag<elements::button::Button>("orvex.ui.elements.button.Button");
        r.add<common::springPicture::SpringPicture>("common.springPicture.SpringPicture");
        elements::element::EffectedSprite::signEffect(
            Roller::NAME, [](const std::string& parameter) { return std::make_unique<Roller>(parameter); });
        elements::element::EffectedSprite::signEffect(
            effects::popClicker::PopClicker::NAME,
            [](const std::string& p) { return std::make_unique<effects::popClicker::PopClicker>(p); });
    }

    void deliver(const std::shared_ptr<const Json>& which) {
        auto* provider = orvex::data::provider::DataProviderAdapter::instance().findProvider("getCourse");
        provider->adapterInputData(which, {}, true);
    }
    void deliver() { deliver(answer); }
    void frame() {
        window->renderNow(platform::render::RenderMode::Always);
        window->renderer().finish();
    }
    void blit() {
        window->renderer().drawFullOutput(picture);
        window->renderer().finish();
    }

    platform::Loop loop{platform::ClockKind::Virtual};
    std::unique_ptr<platform::window::Window> window;
    platform::assets::AssetLibrary assets{appFolder() / "assets"};
    orvex::ui::elements::document::Document* document = nullptr;
    orvex::ui::elements::element::Element* home = nullptr;
    Table* table = nullptr;
    Roller* roller = nullptr;
    std::string answerText;
    std::shared_ptr<const Json> answer;
    platform::render::SharedPixels picture = [] {
        auto p = std::make_shared<platform::render::PixelBuffer>(WIDTH, HEIGHT);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                p->set(x, y, platform::render::Color{std::uint8_t(x), std::uint8_t(y), 64, 255});
        return p;
    }();
    double memoryBefore = 0;
    double memoryEmpty = 0;
    double memoryAfter = 0;
};

Screen& screen() {
    static Screen instance;
    return instance;
}

template <class F>
double timeOf(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void AnswerToFirstFrame(benchmark::State& state) {
    Screen& s = screen();
    const auto before = common::clippingTable::Clip::createdCount();
    for (auto _ : state) {
        state.PauseTiming();
        s.openHome();
        state.ResumeTiming();
        s.deliver();
        s.frame();
    }
    state.counters["courses_listed"] = double(s.table->numberObjects());
    state.counters["cards_built"] =
        double(common::clippingTable::Clip::createdCount() - before) / double(state.iterations());
}
BENCHMARK(AnswerToFirstFrame)->Unit(benchmark::kMillisecond);

// The two halves of AnswerToFirstFrame.
void AnswerOnly(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) {
        state.PauseTiming();
        s.openHome();
        state.ResumeTiming();
        s.deliver();
    }
}
BENCHMARK(AnswerOnly)->Unit(benchmark::kMillisecond);

void FirstFrameOnly(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) {
        state.PauseTiming();
        s.openHome();
        s.deliver();
        state.ResumeTiming();
        s.frame();
    }
}
BENCHMARK(FirstFrameOnly)->Unit(benchmark::kMillisecond);

// A second answer while the catalogue is open: the shown cards go first.
void ReplacingAnswerToFrame(benchmark::State& state) {
    Screen& s = screen();
    s.deliver();
    s.frame();
    for (auto _ : state) {
        s.deliver();
        s.frame();
    }
}
BENCHMARK(ReplacingAnswerToFrame)->Unit(benchmark::kMillisecond);

void AnswerTextToFirstFrame(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) {
        state.PauseTiming();
        s.openHome();
        state.ResumeTiming();
        auto parsed = std::make_shared<const Json>(Json::parse(s.answerText));
        s.deliver(parsed);
        s.frame();
    }
    state.counters["answer_kB"] = double(s.answerText.size()) / 1024.0;
}
BENCHMARK(AnswerTextToFirstFrame)->Unit(benchmark::kMillisecond);

void FlickFrame(benchmark::State& state) {
    Screen& s = screen();
    s.deliver();
    s.loop.runFrames(2);
    auto& stage = s.window->stage();
    auto* content = s.roller->content();
    int flicks = 0;
    double frames = 0, blits = 0, travelled = 0, last = content->y();
    const auto before = common::clippingTable::Clip::createdCount();
    for (auto _ : state) {
        if (!s.roller->damping()) {
            state.PauseTiming();
            // Mostly down the list, now and then back up: 80 units per 10 ms.
            const double direction = (flicks++ % 4 == 3) ? 1 : -1;
            stage.injectPointerDown(900, 500);
            stage.injectPointerMove(900, 500 + direction * 30);
            s.loop.runFrames(1);
            stage.injectPointerMove(900, 500 + direction * 110);
            s.loop.advance(10);
            stage.injectPointerUp(900, 500 + direction * 110);
            state.ResumeTiming();
        }
        frames += timeOf([&] {
            s.loop.runFrames(1);
            s.window->renderer().finish();
        });
        state.PauseTiming();
        blits += timeOf([&] { s.blit(); });
        travelled += std::abs(content->y() - last);
        last = content->y();
        state.ResumeTiming();
    }
    state.counters["frame_ms"] = benchmark::Counter(frames * 1e3 / double(state.iterations()));
    state.counters["blit_ms"] = benchmark::Counter(blits * 1e3 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(frames / blits);
    state.counters["flicks"] = flicks;
    state.counters["travelled"] = travelled;
    state.counters["cards_built"] = double(common::clippingTable::Clip::createdCount() - before);
}
BENCHMARK(FlickFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void Memory(benchmark::State& state) {
    Screen& s = screen();
    for (auto _ : state) benchmark::DoNotOptimize(s.table->numberObjects());
    state.counters["rss_before_MB"] = s.memoryBefore;
    // The empty catalogue drawn once: its pictures decoded, textures and fonts loaded.
    state.counters["empty_catalogue_MB"] = s.memoryEmpty - s.memoryBefore;
    // The 1000-course answer (kept by the table), 950 clips, the cards in view and
    // their cached bitmaps.
    state.counters["answer_and_cards_MB"] = s.memoryAfter - s.memoryEmpty;
    state.counters["rss_after_MB"] = s.memoryAfter;
}
BENCHMARK(Memory)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
