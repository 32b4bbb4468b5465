// Framework core timings:
//   LoadTemplates ..... discovering, reading (one file after the other) and parsing
//                       a folder of 100 template files
//   Instantiate50 ..... creating a 50-element template under an element of the stage
//                       (copy, merge, lifecycle, properties, geometry) and removing it
//   Dispatch20 ........ one bubbling OVEvent sent from an element 20 ancestors below
//                       the stage, heard at the stage
//
//   bench_orvex_core [--benchmark_filter=Dispatch]

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "orvex/events/OVEvent.h"
#include "orvex/factory/Factory.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/system/Trace.h"

namespace {

using orvex::factory::Factory;
using orvex::ui::elements::element::Element;

// A template of `elements` elements: rows of cards with a few children each.
std::string templateText(int elements, int serial) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Element name=\"root" +
                      std::to_string(serial) +
                      "\" x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" clipping=\"true\">\n";
    int made = 1;
    while (made < elements) {
        xml += "  <Element name=\"card" + std::to_string(made) + "\" x=\"50%-120\" y=\"" +
               std::to_string(made * 40) + "\" width=\"240\" height=\"\" mouse=\"true\">\n";
        ++made;
        for (int i = 0; i < 4 && made < elements; ++i, ++made)
            xml += "    <Element name=\"part" + std::to_string(i) + "\" x=\"0\" y=\"" +
                   std::to_string(i * 10) + "\" width=\"100%-20\" height=\"10\" visible=\"true\"/>\n";
        xml += "  </Element>\n";
    }
    return xml + "</Element>\n";
}

std::filesystem::path makeFolder(int files) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvex-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    std::filesystem::path root = pattern;
    for (int i = 0; i < files; ++i) {
        std::filesystem::path file =
            root / ("folder" + std::to_string(i % 10)) / ("Screen" + std::to_string(i) + ".xml");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << templateText(30, i);
    }
    return root;
}

void LoadTemplates(benchmark::State& state) {
    platform::Loop loop(platform::ClockKind::Virtual);
    std::filesystem::path folder = makeFolder(100);
    for (auto _ : state) {
        Factory factory;
        factory.setDirectory(folder);
        bool done = false;
        factory.loadSources([&] { done = true; });
        loop.runUntil([&] { return done; }, 10000);
        if (!done || factory.templates().size() != 100)
            state.SkipWithError("load did not complete");
    }
    std::filesystem::remove_all(folder);
    state.counters["files"] = 100;
}
BENCHMARK(LoadTemplates)->Unit(benchmark::kMillisecond);

void Instantiate50(benchmark::State& state) {
    platform::Loop loop(platform::ClockKind::Virtual);
    platform::display::Stage stage(&loop);
    stage.setSize(1600, 900);
    Factory factory;
    factory.addTemplate("Screen.xml", templateText(50, 0));
    auto* source = factory.findTemplate("Screen");
    for (auto _ : state) {
        Element* root = source->createElement(&stage);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        stage.removeChildren();
        platform::display::DisplayObject::releaseDestroyed();
        state.ResumeTiming();
    }
    state.counters["elements"] = 50;
}
BENCHMARK(Instantiate50)->Unit(benchmark::kMicrosecond);

void Dispatch20(benchmark::State& state) {
    platform::Loop loop(platform::ClockKind::Virtual);
    platform::display::Stage stage(&loop);
    platform::display::Container* parent = &stage;
    Element* deepest = nullptr;
    for (int i = 0; i < 20; ++i) {
        deepest = parent->addChild(std::make_unique<Element>());
        // Every ancestor has a handler of another type, as busy trees do.
        deepest->attachEvent("other", [](orvex::events::OVEvent&) {});
        parent = deepest;
    }
    long heard = 0;
    stage.addEventListener("pag2", [&](platform::display::Event&) { ++heard; });
    for (auto _ : state) deepest->sendEvent("pag2", true, "page", 1);
    if (heard != long(state.iterations()))
        state.SkipWithError("the stage did not hear every event");
    state.counters["ancestors"] = 20;
}
BENCHMARK(Dispatch20)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    // Traces of the benchmark's templates would only slow it down.
    platform::system::setTraceSink([](std::string_view) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
