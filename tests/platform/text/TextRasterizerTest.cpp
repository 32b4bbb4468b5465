/*
 * Checks the pixels that TextRasterizer produces from a finished layout: colour per run, straight
 * alpha at the edges, the underline and clipping at the target's borders. Each test parses a
 * little HTML, lays it out and then either rasterizes it into a buffer of its own or draws it at
 * an offset into a given one. Colours are judged by averages over many pixels, so the tests do not
 * depend on exact glyph shapes.
 */
#include "platform/text/TextRasterizer.h"

#include <gtest/gtest.h>

#include "platform/text/HtmlParser.h"
#include "platform/text/TextLayouter.h"

namespace platform::text {
namespace {

struct Ink {
    int count = 0;
    double r = 0, g = 0, b = 0;  // mean colour of the inked pixels
    int minX = 1 << 30, maxX = -1;
};

// Covers the columns from x0 up to but not including x1, clamped to the buffer. Pixels with alpha
// below 128 are skipped, so faint edges do not count as ink. With no ink the means stay 0, as the
// division is left out.
Ink inkIn(const render::PixelBuffer& pixels, int x0, int x1) {
    Ink ink;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = std::max(0, x0); x < std::min(pixels.width, x1); ++x) {
            const render::Color c = pixels.at(x, y);
            if (c.a < 128)
                continue;
            ++ink.count;
            ink.r += c.r, ink.g += c.g, ink.b += c.b;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
        }
    }
    if (ink.count)
        ink.r /= ink.count, ink.g /= ink.count, ink.b /= ink.count;
    return ink;
}

TEST(TextRasterizer, RunsAreDrawnInTheirColours) {
    RunStyle base;
    base.size = 30;
    const TextLayout layout = TextLayouter::layout(
        HtmlParser::parse("<font color=\"#ff0000\">学</font><font color=\"#0000ff\">习</font>", base), {});
    const render::PixelBuffer pixels = TextRasterizer::rasterize(layout);
    EXPECT_EQ(pixels.width, layout.width);
    EXPECT_EQ(pixels.height, layout.height);
    // The run's x serves as a buffer column because the line starts at 0.
    const int split = layout.lines[0].runs[1].x;
    const Ink red = inkIn(pixels, 0, split);
    const Ink blue = inkIn(pixels, split, pixels.width);
    // Enough ink must be proven first: an empty half has means of 0 and would pass the upper
    // limits below.
    ASSERT_GT(red.count, 20);
    ASSERT_GT(blue.count, 20);
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.b, 15);
    EXPECT_GT(blue.b, 240);
    EXPECT_LT(blue.r, 15);
}

TEST(TextRasterizer, EdgesKeepTheTextColourWithPartialAlpha) {
    RunStyle base;
    base.size = 24;
    // White makes premultiplied colour visible: a pixel with alpha 100 would then have a red value
    // near 100 instead of 255.
    base.color = 0xffffff;
    const render::PixelBuffer pixels =
        TextRasterizer::rasterize(TextLayouter::layout(HtmlParser::parse("Ag", base), {}));
    int partial = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            const render::Color c = pixels.at(x, y);
            if (c.a > 0 && c.a < 255) {
                ++partial;
                // Straight alpha: antialiased edges are white, only less opaque.
                EXPECT_EQ(c.r, 255);
            }
        }
    }
    // Without any half-transparent pixel the check in the loop would never run and the test would
    // prove nothing.
    EXPECT_GT(partial, 0);
}

TEST(TextRasterizer, UnderlineSpansTheRun) {
    RunStyle base;
    base.size = 20;
    const TextLayout layout = TextLayouter::layout(HtmlParser::parse("<u>under</u>", base), {});
    const render::PixelBuffer pixels = TextRasterizer::rasterize(layout);
    const TextLine& line = layout.lines[0];
    int bestRow = 0;
    // The search starts at the baseline. "under" has no descenders, so a nearly full row below it
    // can only come from the underline.
    for (int y = line.ascent; y < pixels.height; ++y) {
        int inked = 0;
        for (int x = 0; x < pixels.width; ++x) inked += pixels.at(x, y).a > 128;
        bestRow = std::max(bestRow, inked);
    }
    EXPECT_GE(bestRow, line.runs[0].width - 1);
}

TEST(TextRasterizer, DrawingOutsideTheTargetIsClipped) {
    RunStyle base;
    base.size = 40;
    const TextLayout layout = TextLayouter::layout(HtmlParser::parse("中文 text", base), {});
    // The offsets cover text cut off at the top left, text with only the last pixel of the target
    // in reach, and text far outside.
    render::PixelBuffer small(10, 10);
    TextRasterizer::draw(layout, small, -5, -5);
    TextRasterizer::draw(layout, small, 9, 9);
    TextRasterizer::draw(layout, small, -10000, 10000);
    render::PixelBuffer none;
    TextRasterizer::draw(layout, none, 0, 0);
    SUCCEED();  // no write outside the buffers (the sanitizer build checks)
}

}  // namespace
}  // namespace platform::text
