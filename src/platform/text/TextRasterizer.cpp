/*
 * Turns a laid-out text into pixels: each glyph run is rendered by SDL_ttf as a coverage mask, and
 * the run's colour is blended through that mask into a straight-alpha buffer. draw() walks lines
 * and runs, skips those outside the target, and hands the rest to drawRun(), with fillRect()
 * adding underlines. Both clip to the target before they write, because blend() itself checks no
 * bounds. rasterize() is draw() on a buffer of the layout's own size.
 */
#include "platform/text/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace platform::text {

namespace {

// Draws colour 0xRRGGBB with coverage `alpha` over a straight-alpha pixel.
void blend(std::uint8_t* p, std::uint32_t color, unsigned alpha) {
    const unsigned sr = (color >> 16) & 0xFF, sg = (color >> 8) & 0xFF, sb = color & 0xFF;
    const unsigned da = p[3];
    // Also keeps the division below defined: past this point da is at least 1 and alpha at most
    // 254, so outA cannot be zero.
    if (alpha >= 255 || da == 0) {
        p[0] = std::uint8_t(sr), p[1] = std::uint8_t(sg), p[2] = std::uint8_t(sb);
        p[3] = std::uint8_t(std::min(alpha, 255u));
        return;
    }
    // "Over" with straight alpha: colours weighted by their alphas, then divided
    // by the resulting alpha (all scaled by 255).
    const unsigned rest = da * (255 - alpha);
    // Half-opaque white (alpha 128) on opaque black: rest = 255 * 127 = 32385 and outA = 65025,
    // which gives colour 128 and alpha 255.
    const unsigned outA = alpha * 255 + rest;
    p[0] = std::uint8_t((sr * alpha * 255 + p[0] * rest + outA / 2) / outA);
    p[1] = std::uint8_t((sg * alpha * 255 + p[1] * rest + outA / 2) / outA);
    p[2] = std::uint8_t((sb * alpha * 255 + p[2] * rest + outA / 2) / outA);
    p[3] = std::uint8_t((outA + 127) / 255);
}

void drawRun(const GlyphRun& run, int left, int top, render::PixelBuffer& target) {
    const SDL_Color white{255, 255, 255, 255};
    // Must come before the render call, which gets only the font handle and the text and so cannot
    // learn the run's script otherwise.
    run.font->useScript(run.script);
    // Glyph coverage only: the colour is the run's, so the surface's colour is irrelevant.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(run.font->handle(), run.text.c_str(), white);
    if (!surface) {
        return;
    }
    // The loop below reads whole 32-bit pixels and takes coverage from the top byte, which holds
    // only for ARGB8888.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface)
            return;
    }
    SDL_LockSurface(surface);
    // Bounds are in surface coordinates: with left = -3 the first column read is 3, landing on
    // target column 0. A run wholly outside gives an empty range.
    const int x0 = std::max(0, -left), y0 = std::max(0, -top);
    const int x1 = std::min(surface->w, target.width - left);
    const int y1 = std::min(surface->h, target.height - top);
    for (int y = y0; y < y1; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::size_t>(y) * surface->pitch);
        for (int x = x0; x < x1; ++x) {
            const unsigned alpha = row[x] >> 24;
            if (alpha)
                blend(target.row(top + y) + std::size_t(left + x) * 4, run.color, alpha);
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
}

}  // namespace

render::PixelBuffer TextRasterizer::rasterize(const TextLayout& layout) {
    render::PixelBuffer pixels(std::max(1, layout.width), std::max(1, layout.height));
    draw(layout, pixels, 0, 0);
    return pixels;
}

void TextRasterizer::draw(const TextLayout& layout, render::PixelBuffer& target, int offsetX, int offsetY) {
    for (const TextLine& line : layout.lines) {
        // Runs of different fonts share this baseline: each one's top is the baseline minus its
        // own font's ascent.
        const int baseline = offsetY + line.y + line.ascent;
        if (offsetY + line.y >= target.height || offsetY + line.y + line.height <= 0)
            continue;
        for (const GlyphRun& run : line.runs) {
            if (!run.font || run.text.empty())
                continue;
            const int left = offsetX + run.x;
            // The extra pixelSize() keeps a run whose glyphs reach past its measured width to the
            // right.
            if (left >= target.width || left + run.width + run.font->pixelSize() <= 0)
                continue;
            drawRun(run, left, baseline - run.font->ascent(), target);
            if (run.underline) {
                const int px = run.font->pixelSize();
                const int thickness = std::max(1, static_cast<int>(std::lround(px / 16.0)));
                const int gap = std::max(1, static_cast<int>(std::lround(px / 10.0)));
                TextRasterizer::fillRect(target, left, baseline + gap, run.width, thickness, run.color, 255);
            }
        }
    }
}

void TextRasterizer::fillRect(render::PixelBuffer& target, int x, int y, int w, int h, std::uint32_t color,
                              unsigned alpha) {
    // A zero or negative width or height leaves the range empty, so nothing is drawn.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(target.width, x + w), y1 = std::min(target.height, y + h);
    for (int yy = y0; yy < y1; ++yy) {
        std::uint8_t* row = target.row(yy);
        for (int xx = x0; xx < x1; ++xx) blend(row + std::size_t(xx) * 4, color, alpha);
    }
}

}  // namespace platform::text
