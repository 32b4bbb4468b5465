// Text layout and rasterising: a 200-character label in two colours, laid out
// and rasterised from scratch, and drawn again unchanged (from the cache).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/render/Renderer.h"
#include "platform/text/HtmlParser.h"
#include "platform/text/TextField.h"
#include "platform/text/TextLayouter.h"
#include "platform/text/TextRasterizer.h"
#include "platform/text/Utf8.h"

namespace {

using namespace platform;

// 200 characters: Chinese and Latin, half orange, half white.
std::string label(int variant) {
    const std::string chinese = "同学们好，今天我们一起学习分数的加法和减法，请认真观察例题中的每一个步骤。";
    const std::string latin =
        " Fractions with like denominators: add the numerators and keep the denominator. ";
    std::string plain;
    while (text::Utf8::length(plain) < 200) plain += (text::Utf8::length(plain) / 40) % 2 ? latin : chinese;
    std::vector<char32_t> chars = text::Utf8::decode(plain);
    chars.resize(200);
    chars[0] = variant % 2 ? U'甲' : U'乙';  // a different text, same size
    const std::vector<char32_t> first(chars.begin(), chars.begin() + 100);
    const std::vector<char32_t> second(chars.begin() + 100, chars.end());
    return "<font color=\"#f57e20\">" + text::HtmlParser::escape(text::Utf8::encode(first)) + "</font>" +
           "<font color=\"#ffffff\">" + text::HtmlParser::escape(text::Utf8::encode(second)) + "</font>";
}

text::RunStyle baseStyle() {
    text::RunStyle style;
    style.face = "Microsoft YaHei Light";
    style.size = 22;
    style.color = 0xffffff;
    return style;
}

void BM_ParseLayoutRasterise(benchmark::State& state) {
    const double scale = double(state.range(0));
    const std::string html = label(0);
    text::LayoutOptions options;
    options.scale = scale;
    options.wrapWidth = 800;
    for (auto _ : state) {
        const text::StyledText styled = text::HtmlParser::parse(html, baseStyle());
        const text::TextLayout layout = text::TextLayouter::layout(styled, options);
        render::PixelBuffer pixels = text::TextRasterizer::rasterize(layout);
        benchmark::DoNotOptimize(pixels.pixels.data());
    }
    state.SetLabel("scale " + std::to_string(int(scale)));
}
BENCHMARK(BM_ParseLayoutRasterise)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The label with every tenth character replaced: each `n` gives words never measured before.
std::string freshLabel(std::size_t n) {
    const std::u32string marks = U"甲乙丙丁戊己庚辛壬癸ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<char32_t> chars = text::Utf8::decode(label(0));
    std::size_t digit = n;
    for (std::size_t i = 30; i < chars.size(); i += 10) {
        if (chars[i] == U'<' || chars[i] == U'>' || chars[i] == U'"' || chars[i] == U'&' || chars[i] == U';')
            continue;
        chars[i] = marks[digit % marks.size()];
        digit = digit / marks.size() + n * 7 + i;
    }
    return text::Utf8::encode(chars);
}

// Layout of a known text: its words' widths are remembered from the layouts before.
void BM_LayoutOnly(benchmark::State& state) {
    const text::StyledText styled = text::HtmlParser::parse(label(0), baseStyle());
    text::LayoutOptions options;
    options.wrapWidth = 800;
    for (auto _ : state) {
        benchmark::DoNotOptimize(text::TextLayouter::layout(styled, options).height);
    }
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMicrosecond);

// Layout of a text whose words are new each time (prepared before the clock runs).
void BM_LayoutNewText(benchmark::State& state) {
    std::vector<text::StyledText> texts;
    for (std::size_t n = 0; n < 4096; ++n) texts.push_back(text::HtmlParser::parse(freshLabel(n), baseStyle()));
    text::LayoutOptions options;
    options.wrapWidth = 800;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(text::TextLayouter::layout(texts[next], options).height);
        next = (next + 1) % texts.size();
    }
}
BENCHMARK(BM_LayoutNewText)->Unit(benchmark::kMicrosecond);

struct Scene {
    Scene() : loop(ClockKind::Virtual), stage(&loop) {
        stage.setSize(1024, 256);
        field = stage.emplaceChild<text::TextField>();
        text::TextFormat format;
        format.face = "Microsoft YaHei Light";
        format.size = 22;
        format.color = 0xffffff;
        field->setDefaultTextFormat(format);
        field->setMultiline(true);
        field->setAutoSize(false);
        field->setBoxSize(800, 200);
        renderer = std::move(render::Renderer::createHeadless(1024, 256)).value();
    }
    Loop loop;
    display::Stage stage;
    text::TextField* field;
    std::unique_ptr<render::Renderer> renderer;
};

// A new text each time: layout, rasterising, texture upload and drawing.
void BM_TextFieldChangedRender(benchmark::State& state) {
    Scene scene;
    const std::string texts[2] = {label(0), label(1)};
    int i = 0;
    for (auto _ : state) {
        scene.field->setHtmlText(texts[i++ % 2]);
        scene.renderer->render(scene.stage, render::RenderMode::Always);
    }
    state.counters["rasters"] =
        benchmark::Counter(double(scene.field->rasterCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TextFieldChangedRender)->Unit(benchmark::kMicrosecond);

// The same text drawn again: the raster and its texture come from the caches.
void BM_TextFieldUnchangedRender(benchmark::State& state) {
    Scene scene;
    scene.field->setHtmlText(label(0));
    scene.renderer->render(scene.stage, render::RenderMode::Always);
    const std::uint64_t rasters = scene.field->rasterCount();
    const std::uint64_t layouts = scene.field->layoutCount();
    for (auto _ : state) {
        scene.renderer->render(scene.stage, render::RenderMode::Always);
    }
    if (scene.field->rasterCount() != rasters || scene.field->layoutCount() != layouts) {
        state.SkipWithError("an unchanged label was laid out or rasterised again");
    }
    state.counters["rasters"] = double(scene.field->rasterCount() - rasters);
    state.counters["uploads"] = double(scene.renderer->stats().textureUploads);
}
BENCHMARK(BM_TextFieldUnchangedRender)->Unit(benchmark::kMicrosecond);

// The same output without the label: what the renderer costs by itself.
void BM_EmptyStageRender(benchmark::State& state) {
    Scene scene;
    scene.field->setVisible(false);
    for (auto _ : state) {
        scene.renderer->render(scene.stage, render::RenderMode::Always);
    }
}
BENCHMARK(BM_EmptyStageRender)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
