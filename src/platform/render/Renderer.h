#pragma once
// Draws a Stage with SDL_Renderer: the video plane first, then the tree
// (translation and scale, alpha multiplied down the tree, nested clip
// rectangles, masks by the mask's bounds, cacheAsBitmap subtrees kept in
// render-target textures). Subtrees whose bounds lie wholly outside the current
// clip are skipped. render() redraws only when the stage says something
// changed. Headless renderers draw in software into an off-screen surface.
//
// Textures: one per PixelBuffer object (released when the buffer is), one
// streaming IYUV texture for the video plane, one target texture per cached subtree.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Result.h"
#include "platform/render/PixelBuffer.h"

namespace platform::display {
class Stage;
}

namespace platform::render {

enum class RendererKind { Hardware, Software };
enum class RenderMode { IfChanged, Always };

struct RenderStats {
    std::uint64_t framesDrawn = 0;     // render() calls that drew
    std::uint64_t textureUploads = 0;  // image textures created
    std::uint64_t cacheRedraws = 0;    // cached subtrees re-rendered
    std::uint64_t videoUploads = 0;    // video frames uploaded
    std::uint64_t culledSubtrees = 0;  // subtrees skipped, wholly outside the clip
};

class Renderer {
public:
    // Software rendering into an off-screen RGBA surface of that size.
    static Result<std::unique_ptr<Renderer>> createHeadless(int width, int height);
    // Takes an SDL_Window* (as void*, so no SDL header is needed here): hardware
    // accelerated when available, software otherwise.
    static Result<std::unique_ptr<Renderer>> createForWindow(void* sdlWindow);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    RendererKind kind() const;
    // The output size in pixels.
    int outputWidth() const;
    int outputHeight() const;
    // Headless: reallocates the off-screen surface (content is lost until the next render).
    void resizeOutput(int width, int height);

    // Draws the stage (IfChanged: only when stage.needsRedraw()) and presents.
    // Returns whether it drew.
    bool render(display::Stage& stage, RenderMode mode = RenderMode::IfChanged);
    // Clears and draws one image over the whole output (a baseline for benchmarks).
    void drawFullOutput(const SharedPixels& image);
    // Blocks until drawing has finished (for timing on hardware renderers).
    void finish();

    // Background of the output where nothing is drawn (default opaque black).
    void setClearColor(Color color);

    // The output as RGBA (after the last render).
    Result<PixelBuffer> readPixels() const;
    // Writes the output to a PNG file.
    Result<void> screenshot(const std::string& path) const;

    // Drops every texture (after a device reset or to free memory); they are
    // recreated on the next render.
    void dropTextures();

    const RenderStats& stats() const;

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::render
