/*
 * Draws a display tree with SDL's 2D renderer, into a window or an off-screen surface. A frame
 * runs from render() to drawStage, which clears the target, paints the video and hands the root to
 * drawNode; that settles alpha, transform and clip, then draws the node directly or through a
 * cached texture, and both ways lead to drawContent and back into drawNode for the children. Nodes
 * draw through the RenderContext methods, which rely on the traversal state set just before.
 * Textures belong to one SDL renderer, so they must be released before it, and setup() must run on
 * a new renderer before it draws.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/system/Trace.h"

namespace platform::render {

using display::DisplayObject;
using display::Point;
using display::Rect;
using display::Transform;

namespace {

// Cached subtrees larger than this are drawn directly instead.
constexpr int MAX_CACHE_SIZE = 4096;

// Copies SDL's error text at once, because later SDL calls, such as those that tear down a
// half-built renderer, may overwrite it.
Error sdlError(const std::string& what) {
    return Error{0, what + ": " + SDL_GetError()};
}

// Target-pixel rectangle, edges rounded to the nearest pixel.
SDL_Rect pixelRect(const Rect& r) {
    // Rounding the edges instead of the size lets rectangles that share an edge meet without a gap
    // or overlap: x 1.4 and width 2.2 give left 1 and right lround(3.6) = 4, so 3 pixels.
    int l = int(std::lround(r.x)), t = int(std::lround(r.y));
    int rr = int(std::lround(r.right())), b = int(std::lround(r.bottom()));
    return {l, t, std::max(0, rr - l), std::max(0, b - t)};
}

// Rectangles that do not overlap give a zero-sized result, which pushCut reads as nothing left to
// draw.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&a, &b, &out))
        return {a.x, a.y, 0, 0};
    return out;
}

Uint8 alphaByte(double a) {
    return Uint8(std::clamp(std::lround(a * 255.0), 0L, 255L));
}

}  // namespace

// Holds the SDL objects, the texture stores and the traversal state, and is itself the context
// handed to node.render(). A draw call therefore uses whatever transform, alpha and clip were set
// last.
struct Renderer::Impl : RenderContext {
    struct SubtreeCache;

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless output
    SDL_Window* window = nullptr;    // not owned
    RendererKind kind = RendererKind::Software;
    Color clearColor{0, 0, 0, 255};
    RenderStats stats;
    // Blend mode for subtree textures, composed in setup(); drawCached falls back to ordinary
    // blending when it cannot be used.
    SDL_BlendMode premultiplied = SDL_BLENDMODE_INVALID;

    struct ImageTexture {
        // Weak, so that the store keeps no buffer alive and can tell when one has gone.
        std::weak_ptr<const PixelBuffer> buffer;
        SDL_Texture* texture = nullptr;
    };
    // Keyed by the buffer's address, which may be reused after the buffer is freed; textureFor
    // checks for that.
    std::unordered_map<const PixelBuffer*, ImageTexture> images;
    // Pointers without ownership, kept so that dropTextures can reach the textures held by display
    // objects.
    std::unordered_set<SubtreeCache*> caches;

    SDL_Texture* video = nullptr;
    int videoWidth = 0, videoHeight = 0;
    // Marks that no frame has been uploaded, so that the next drawVideo sees a different serial
    // and uploads.
    std::uint64_t videoSerial = ~0ull;

    // The stage that readPixels draws again on a hardware renderer.
    WeakRef<display::Stage> lastStage;

    // Traversal state.
    std::vector<const DisplayObject*> focusChain;  // the focus and its ancestors, this frame
    // Local space of the node being drawn to target pixels. Set together with currentAlpha right
    // before node.render(); drawing the children overwrites both.
    Transform current;
    double currentAlpha = 1;
    Transform rootToTarget;        // global (stage) space -> current target pixels
    std::optional<SDL_Rect> clip;  // current clip in target pixels
    // Takes the place of the clip when none is set: the whole output, or the whole texture while a
    // cache is being rendered.
    SDL_Rect targetBounds{0, 0, 0, 0};

    // A cached subtree's texture; owned by its display object.
    struct SubtreeCache : DisplayObject::RenderCache {
        // Null once dropTextures has released the texture. The destructor then does nothing, which
        // lets a display object outlive the renderer.
        Impl* owner = nullptr;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        double scaleX = 0, scaleY = 0;
        ~SubtreeCache() override {
            if (!owner)
                return;
            // Without this, dropTextures would later follow a pointer to a destroyed cache.
            owner->caches.erase(this);
            if (texture)
                SDL_DestroyTexture(texture);
        }
    };

    ~Impl() override {
        // The order matters: textures go before the renderer that made them, and the surface goes
        // last because the software renderer draws into it. The window belongs to the caller.
        dropTextures();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }

    void dropTextures() {
        for (auto& [key, image] : images) SDL_DestroyTexture(image.texture);
        images.clear();
        // The cache objects stay with their nodes and are only detached here. With owner cleared,
        // the next drawCached replaces them with fresh ones, and their destructors leave this set
        // alone while it is being walked.
        for (SubtreeCache* cache : caches) {
            if (cache->texture)
                SDL_DestroyTexture(cache->texture);
            cache->texture = nullptr;
            cache->owner = nullptr;
        }
        caches.clear();
        if (video)
            SDL_DestroyTexture(video);
        video = nullptr;
        videoSerial = ~0ull;
    }

    void setup() {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        // Drawing with normal blending into a transparent texture leaves colours already
        // multiplied by alpha: white at half alpha is stored as about 128 in colour and alpha
        // alike. A source factor of ONE keeps them from being multiplied a second time when the
        // texture is drawn.
        premultiplied = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    }

    // Reports 0 by 0 on failure, which readPixels turns into an error.
    void outputSize(int& w, int& h) const {
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0)
            w = h = 0;
    }

    // --- RenderContext ---------------------------------------------------

    const Transform& transform() const override { return current; }
    double alpha() const override { return currentAlpha; }

    // Finds or creates the texture for a buffer. Pixels are uploaded once per buffer object, so
    // later changes inside the same buffer are not noticed: new content needs a new buffer or
    // dropTextures(). Returns null when SDL cannot create the texture, and the callers then draw
    // nothing.
    SDL_Texture* textureFor(const SharedPixels& image) {
        auto it = images.find(image.get());
        if (it != images.end()) {
            // A match on address alone is not enough: the weak pointer must still lead to this
            // very buffer.
            if (it->second.buffer.lock() == image)
                return it->second.texture;
            SDL_DestroyTexture(it->second.texture);  // a new buffer at a freed buffer's address
            images.erase(it);
        }
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                 image->width, image->height);
        if (!texture) {
            system::trace(std::string("render: texture of ") + std::to_string(image->width) + "x" +
                          std::to_string(image->height) + " failed: " + SDL_GetError());
            return nullptr;
        }
        SDL_UpdateTexture(texture, nullptr, image->pixels.data(), image->stride);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        images[image.get()] = ImageTexture{image, texture};
        ++stats.textureUploads;
        return texture;
    }

    // Shared end of both image calls: maps the local rectangle to target pixels with current and
    // draws with currentAlpha. A null source means the whole texture.
    void copy(SDL_Texture* texture, const SDL_Rect* source, const Rect& localDest, Smoothing smoothing) {
        Rect dest = current.apply(localDest);
        if (dest.empty())
            return;
        SDL_FRect target{float(dest.x), float(dest.y), float(dest.width), float(dest.height)};
        // Set again for every draw, since objects with different alpha or smoothing can share one
        // texture.
        SDL_SetTextureAlphaMod(texture, alphaByte(currentAlpha));
        SDL_SetTextureScaleMode(texture,
                                smoothing == Smoothing::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        // A negative scale mirrors the image through flip flags. SDL_RenderCopyF takes none, so it
        // serves the unmirrored case.
        int flip = SDL_FLIP_NONE;
        if (current.scaleX < 0)
            flip |= SDL_FLIP_HORIZONTAL;
        if (current.scaleY < 0)
            flip |= SDL_FLIP_VERTICAL;
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, texture, source, &target);
        else
            SDL_RenderCopyExF(renderer, texture, source, &target, 0, nullptr, SDL_RendererFlip(flip));
    }

    void drawImage(const SharedPixels& image, const Rect& localDest, Smoothing smoothing) override {
        if (!image || image->empty())
            return;
        if (SDL_Texture* texture = textureFor(image))
            copy(texture, nullptr, localDest, smoothing);
    }

    void drawImageRegion(const SharedPixels& image, const Rect& sourcePixels, const Rect& localDest,
                         Smoothing smoothing) override {
        if (!image || image->empty())
            return;
        // The source is trimmed to the image and rounded to whole pixels; what remains is still
        // stretched over the full localDest.
        SDL_Rect source =
            pixelRect(sourcePixels.intersected({0, 0, double(image->width), double(image->height)}));
        if (source.w <= 0 || source.h <= 0)
            return;
        if (SDL_Texture* texture = textureFor(image))
            copy(texture, &source, localDest, smoothing);
    }

    void fillRect(const Rect& local, Color color) override {
        Rect dest = current.apply(local);
        if (dest.empty())
            return;
        SDL_FRect target{float(dest.x), float(dest.y), float(dest.width), float(dest.height)};
        // The two alphas multiply: currentAlpha 0.5 with color.a 128 gives about 0.251, so 64 is
        // passed to SDL.
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b,
                               alphaByte(currentAlpha * color.a / 255.0));
        SDL_RenderFillRectF(renderer, &target);
    }

    // --- tree ------------------------------------------------------------

    void applyClip() {
        // NOTE: SDL treats an empty clip rectangle as "no clipping"; callers skip empty clips.
        if (clip)
            SDL_RenderSetClipRect(renderer, &*clip);
        else
            SDL_RenderSetClipRect(renderer, nullptr);
    }

    // Narrows the clip; returns false when nothing remains visible.
    bool pushCut(const Rect& targetRect) {
        // Starts from the clip in force, so nested cuts can shrink the visible area but not widen
        // it. On false the clip is left as it was, because an empty one must not reach applyClip.
        SDL_Rect r = intersect(pixelRect(targetRect), clip ? *clip : targetBounds);
        if (r.w <= 0 || r.h <= 0)
            return false;
        clip = r;
        applyClip();
        return true;
    }

    // Draws one node and its subtree. The tests run from cheap to costly, and a skipped node takes
    // its whole subtree with it. Clip rectangle and mask each narrow the same clip, so a node with
    // both shows their intersection.
    void drawNode(DisplayObject& node, const Transform& parentTransform, double parentAlpha) {
        if (!node.visible() || node.isMask() || node.destroyed())
            return;
        double a = parentAlpha * node.alpha();
        // Alpha multiplies down the tree, so nothing below this node could be visible either.
        if (a <= 0)
            return;
        Transform t = parentTransform * node.localTransform();
        if (outsideClip(node, t.apply(node.localBounds()))) {
            ++stats.culledSubtrees;
            return;
        }

        // Saved before any cut: siblings drawn afterwards must see the clip their parent had.
        std::optional<SDL_Rect> savedClip = clip;
        bool cut = false, visible = true;
        if (const auto& clipRect = node.clipRect()) {
            cut = true;
            visible = pushCut(t.apply(*clipRect));
        }
        if (visible) {
            if (const DisplayObject* mask = node.mask()) {
                cut = true;
                // The mask may sit elsewhere in the tree, so its box goes through stage space and
                // then through rootToTarget, which also holds while drawing into a cache texture.
                Rect maskGlobal = mask->globalTransform().apply(mask->localBounds());
                // A mask with empty bounds hides the node completely.
                visible = !mask->localBounds().empty() && pushCut(rootToTarget.apply(maskGlobal));
            }
        }
        if (visible) {
            // drawCached returns true also when there is nothing to show; false sends the subtree
            // through direct drawing.
            if (node.cacheAsBitmap() && drawCached(node, t, a)) {
                // drawn from its texture
            } else {
                drawContent(node, t, a);
            }
        }
        if (cut) {
            // Also needed when the second cut failed, since the first had already changed the SDL
            // clip.
            clip = savedClip;
            applyClip();
        }
    }

    // Whether the subtree, whose bounds (cached in the tree) are `r` in target pixels,
    // lies outside the current clip, so that drawing it would change no pixel: the
    // rows of a long list outside its viewport.
    bool outsideClip(const DisplayObject& node, const Rect& r) const {
        // An empty box gives nothing to go by, and the focus may draw past its box
        // (the caret of an empty text field).
        if (r.empty() || std::find(focusChain.begin(), focusChain.end(), &node) != focusChain.end())
            return false;
        const SDL_Rect& area = clip ? *clip : targetBounds;
        // A pixel for rounding; across, room for glyphs reaching past a text's box
        // (italic slants and overhangs stay within a quarter of the line height).
        const double across = 3 + r.height / 4, down = 1;
        // A row 40 pixels high gets 3 + 10 = 13 pixels of slack on either side and 1 above and
        // below. With a clip starting at y 100, a row ending at 99 is skipped, while one ending at
        // 99.5 is drawn.
        return r.right() + across <= area.x || r.x - across >= area.x + area.w ||
               r.bottom() + down <= area.y || r.y - down >= area.y + area.h;
    }

    // Draws the node itself first, then its children in index order, so that later children cover
    // earlier ones and the parent. Used for direct drawing and for filling a cache.
    void drawContent(DisplayObject& node, const Transform& t, double a) {
        current = t;
        currentAlpha = a;
        node.render(*this);
        if (auto* container = dynamic_cast<display::Container*>(&node)) {
            // Index loop: render() hooks must not change the tree, but a size check keeps us
            // safe. Children outside the clip are passed by their bounds alone, read from
            // one array, so a long list costs little more than its visible rows.
            const auto& children = container->children();
            for (std::size_t i = 0; i < children.size(); ++i) {
                const auto& bounds = container->childBounds();
                // Child bounds are in the container's space, hence t. A child without an entry
                // goes to drawNode, which tests its bounds itself.
                if (i < bounds.size() && outsideClip(*children[i], t.apply(bounds[i]))) {
                    ++stats.culledSubtrees;
                    continue;
                }
                drawNode(*children[i], t, a);
            }
        }
    }

    // Returns false when the subtree cannot be cached (too big, no texture): draw directly.
    bool drawCached(DisplayObject& node, const Transform& t, double a) {
        // The cache is sized for the node's scale on the target, so the texture can be drawn pixel
        // for pixel. Empty bounds or a zero scale return true: nothing is visible, and direct
        // drawing is not wanted either.
        Rect bounds = node.localBounds();
        if (bounds.empty())
            return true;
        double sx = std::fabs(t.scaleX), sy = std::fabs(t.scaleY);
        if (sx == 0 || sy == 0)
            return true;
        // The small subtraction absorbs floating-point noise: 100 * 1.1 comes out slightly above
        // 110 and would otherwise be rounded up to 111.
        int w = int(std::ceil(bounds.width * sx - 1e-6)), h = int(std::ceil(bounds.height * sy - 1e-6));
        if (w <= 0 || h <= 0)
            return true;
        if (w > MAX_CACHE_SIZE || h > MAX_CACHE_SIZE)
            return false;

        auto* cache = dynamic_cast<SubtreeCache*>(node.renderCache());
        // Covers a node without a cache, one detached by dropTextures, and one whose cache belongs
        // to another renderer.
        if (!cache || cache->owner != this) {
            auto fresh = std::make_unique<SubtreeCache>();
            fresh->owner = this;
            cache = fresh.get();
            caches.insert(cache);
            node.setRenderCache(std::move(fresh));
        }
        // Position, alpha and mirroring are not compared, so moving, fading or flipping a subtree
        // reuses its texture. Scale is compared besides size: a width of 10 needs 11 pixels at
        // scale 1.01 and at 1.05, yet the content differs.
        bool stale = node.cacheDirty() || !cache->texture || cache->width != w || cache->height != h ||
                     cache->scaleX != sx || cache->scaleY != sy;
        if (stale && !renderCache(node, *cache, bounds, sx, sy, w, h))
            return false;

        // Placed on whole pixels: a cache drawn at its own scale stays sharp.
        Point origin = t.apply(
            Point{t.scaleX < 0 ? bounds.right() : bounds.x, t.scaleY < 0 ? bounds.bottom() : bounds.y});
        // A mirrored node has its far edge at the left: bounds 10..60 with scaleX -2 and an offset
        // of 200 land on 80..180, so the origin comes from bounds.right().
        SDL_Rect dest{int(std::lround(origin.x)), int(std::lround(origin.y)), w, h};
        Uint8 alpha8 = alphaByte(a);
        SDL_SetTextureAlphaMod(cache->texture, alpha8);
        // Premultiplied content: scale the colours by the alpha too.
        if (premultiplied != SDL_BLENDMODE_INVALID &&
            SDL_SetTextureBlendMode(cache->texture, premultiplied) == 0)
            SDL_SetTextureColorMod(cache->texture, alpha8, alpha8, alpha8);
        else
            SDL_SetTextureBlendMode(cache->texture, SDL_BLENDMODE_BLEND);
        int flip = SDL_FLIP_NONE;
        if (t.scaleX < 0)
            flip |= SDL_FLIP_HORIZONTAL;
        if (t.scaleY < 0)
            flip |= SDL_FLIP_VERTICAL;
        SDL_RenderCopyEx(renderer, cache->texture, nullptr, &dest, 0, nullptr, SDL_RendererFlip(flip));
        return true;
    }

    // Redraws a subtree into its texture, reusing the texture when the size fits. It may be
    // entered again for a cached node inside this one, so the whole traversal state is saved in
    // locals and put back.
    bool renderCache(DisplayObject& node, SubtreeCache& cache, const Rect& bounds, double sx, double sy,
                     int w, int h) {
        if (!cache.texture || cache.width != w || cache.height != h) {
            if (cache.texture)
                SDL_DestroyTexture(cache.texture);
            cache.texture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
            // Nothing of the outer state has been touched yet, so returning needs no restoring.
            // The null texture makes the cache stale, and the next frame tries again.
            if (!cache.texture) {
                system::trace(std::string("render: cache texture failed: ") + SDL_GetError());
                return false;
            }
            cache.width = w;
            cache.height = h;
        }
        cache.scaleX = sx;
        cache.scaleY = sy;

        // Save the state of the outer target.
        SDL_Texture* outerTarget = SDL_GetRenderTarget(renderer);
        auto outerClip = clip;
        SDL_Rect outerBounds = targetBounds;
        Transform outerRoot = rootToTarget;
        Transform outerCurrent = current;
        double outerAlpha = currentAlpha;

        SDL_SetRenderTarget(renderer, cache.texture);
        // The outer clip is in pixels of another target and must not cut the cached content, which
        // may be shown elsewhere later.
        clip.reset();
        targetBounds = {0, 0, w, h};
        applyClip();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        // Cleared to transparent, so uncovered pixels let the background through and a reused
        // texture keeps nothing old.
        SDL_RenderClear(renderer);
        // Moves the top left of the bounds to texel 0,0: with bounds.x 10, width 50 and scale 2
        // the offset is -20, so local 10 lands on 0 and local 60 on 100.
        Transform localToTexture{sx, sy, -bounds.x * sx, -bounds.y * sy};
        // Stage space back to the node's local space, then to texture pixels, so masks inside the
        // subtree are placed correctly.
        rootToTarget = localToTexture * node.globalTransform().inverted();
        // The node's alpha and placement apply when the texture is drawn, not inside it.
        drawContent(node, localToTexture, 1.0);
        ++stats.cacheRedraws;
        node.clearCacheDirty();

        SDL_SetRenderTarget(renderer, outerTarget);
        clip = outerClip;
        targetBounds = outerBounds;
        rootToTarget = outerRoot;
        current = outerCurrent;
        currentAlpha = outerAlpha;
        // Comes after the target is switched back, so that SDL's clip agrees with the restored
        // clip.
        applyClip();
        return true;
    }

    // Paints the current frame beneath the tree. The viewport is used directly as output pixels,
    // without any node transform.
    void drawVideo(display::VideoPlane& plane) {
        if (!plane.visible() || !plane.hasFrame() || plane.viewport().empty())
            return;
        const display::VideoFrame& frame = plane.frame();
        // The texture is kept from frame to frame and replaced when the video size changes.
        if (!video || videoWidth != frame.width || videoHeight != frame.height) {
            if (video)
                SDL_DestroyTexture(video);
            video = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING,
                                      frame.width, frame.height);
            if (!video) {
                system::trace(std::string("render: video texture failed: ") + SDL_GetError());
                return;
            }
            videoWidth = frame.width;
            videoHeight = frame.height;
            videoSerial = ~0ull;
        }
        // A redraw caused by the tree alone finds the same serial and skips the costly upload.
        if (videoSerial != plane.frameSerial()) {
            SDL_UpdateYUVTexture(video, nullptr, frame.y.data(), frame.strideY, frame.u.data(), frame.strideU,
                                 frame.v.data(), frame.strideV);
            videoSerial = plane.frameSerial();
            ++stats.videoUploads;
        }
        SDL_Rect dest = pixelRect(plane.viewport());
        SDL_RenderCopy(renderer, video, nullptr, &dest);
    }

    void drawStage(display::Stage& stage) {
        int w = 0, h = 0;
        outputSize(w, h);
        targetBounds = {0, 0, w, h};
        clip.reset();
        applyClip();
        SDL_SetRenderDrawColor(renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        SDL_RenderClear(renderer);
        drawVideo(stage.videoPlane());
        // Rebuilt for each frame, because focus and parents can change. It must be ready before
        // drawNode, since outsideClip consults it.
        focusChain.clear();
        for (const DisplayObject* node = stage.focus(); node; node = node->parent())
            focusChain.push_back(node);
        // Stage coordinates are output pixels here; renderCache changes this mapping temporarily.
        rootToTarget = Transform{};
        drawNode(stage, Transform{}, 1.0);
        clip.reset();
        applyClip();
        // Runs after the tree has been drawn, when the frame no longer needs the textures.
        sweepImages();
    }

    // Textures of buffers nobody holds any more.
    void sweepImages() {
        for (auto it = images.begin(); it != images.end();) {
            if (it->second.buffer.expired()) {
                SDL_DestroyTexture(it->second.texture);
                it = images.erase(it);
            } else {
                ++it;
            }
        }
    }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

Result<std::unique_ptr<Renderer>> Renderer::createHeadless(int width, int height) {
    // At least one pixel each way, so a zero or negative size still gives a surface.
    width = std::max(1, width);
    height = std::max(1, height);
    std::unique_ptr<Renderer> r(new Renderer());
    // Stored in impl_ at once, so that ~Impl frees the surface if the renderer cannot be created.
    r->impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!r->impl_->surface)
        return sdlError("render: off-screen surface");
    r->impl_->renderer = SDL_CreateSoftwareRenderer(r->impl_->surface);
    if (!r->impl_->renderer)
        return sdlError("render: software renderer");
    r->impl_->kind = RendererKind::Software;
    r->impl_->setup();
    return r;
}

Result<std::unique_ptr<Renderer>> Renderer::createForWindow(void* sdlWindow) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    std::unique_ptr<Renderer> r(new Renderer());
    r->impl_->window = window;
    r->impl_->renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    r->impl_->kind = RendererKind::Hardware;
    if (!r->impl_->renderer) {
        system::trace(std::string("render: no hardware renderer (") + SDL_GetError() +
                      "), drawing in software");
        r->impl_->renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        r->impl_->kind = RendererKind::Software;
    }
    if (!r->impl_->renderer)
        return sdlError("render: no renderer for the window");
    // SDL may have picked a software driver even for the first request. The kind must be right
    // because finish() and readPixels() take extra steps for hardware.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        r->impl_->kind = RendererKind::Software;
    r->impl_->setup();
    return r;
}

RendererKind Renderer::kind() const {
    return impl_->kind;
}

int Renderer::outputWidth() const {
    int w = 0, h = 0;
    impl_->outputSize(w, h);
    return w;
}

int Renderer::outputHeight() const {
    int w = 0, h = 0;
    impl_->outputSize(w, h);
    return h;
}

void Renderer::resizeOutput(int width, int height) {
    if (!impl_->surface)
        return;  // a window's renderer follows the window
    width = std::max(1, width);
    height = std::max(1, height);
    if (impl_->surface->w == width && impl_->surface->h == height)
        return;
    // The new surface and renderer are both built before the old ones are touched, so a failure
    // leaves the present output working.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        system::trace(std::string("render: off-screen resize failed: ") + SDL_GetError());
        return;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        system::trace(std::string("render: software renderer failed: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return;
    }
    // Textures belong to the old renderer.
    impl_->dropTextures();
    // The old renderer draws into the old surface, so it is destroyed first.
    SDL_DestroyRenderer(impl_->renderer);
    SDL_FreeSurface(impl_->surface);
    impl_->renderer = renderer;
    impl_->surface = surface;
    // Blend settings belong to the SDL renderer and have to be made again on the new one.
    impl_->setup();
}

bool Renderer::render(display::Stage& stage, RenderMode mode) {
    // Leaves the output, the statistics and lastStage untouched when the stage reports no change.
    if (mode == RenderMode::IfChanged && !stage.needsRedraw())
        return false;
    impl_->lastStage = &stage;
    impl_->drawStage(stage);
    stage.markRedrawn();
    SDL_RenderPresent(impl_->renderer);
    ++impl_->stats.framesDrawn;
    return true;
}

void Renderer::drawFullOutput(const SharedPixels& image) {
    int w = 0, h = 0;
    impl_->outputSize(w, h);
    impl_->clip.reset();
    impl_->applyClip();
    SDL_SetRenderDrawColor(impl_->renderer, impl_->clearColor.r, impl_->clearColor.g, impl_->clearColor.b,
                           impl_->clearColor.a);
    SDL_RenderClear(impl_->renderer);
    // A previous tree walk leaves these at the last node drawn, and drawImage would use them.
    impl_->current = Transform{};
    impl_->currentAlpha = 1;
    impl_->drawImage(image, Rect{0, 0, double(w), double(h)}, Smoothing::Linear);
    SDL_RenderPresent(impl_->renderer);
}

// Flushing submits SDL's batched commands; the pixel read below is thrown away.
void Renderer::finish() {
    SDL_RenderFlush(impl_->renderer);
    // GPU drivers work asynchronously; reading one pixel waits for everything queued.
    if (impl_->kind == RendererKind::Hardware) {
        SDL_Rect one{0, 0, 1, 1};
        Uint32 pixel;
        SDL_RenderReadPixels(impl_->renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }
}

void Renderer::setClearColor(Color color) {
    impl_->clearColor = color;
}

// Although const, this can draw the last stage again on hardware, which raises the statistics
// counters too.
Result<PixelBuffer> Renderer::readPixels() const {
    int w = 0, h = 0;
    impl_->outputSize(w, h);
    if (w <= 0 || h <= 0)
        return Error{0, "render: nothing to read"};
    // A presented back buffer is undefined on hardware renderers: draw it again first.
    if (impl_->kind == RendererKind::Hardware)
        if (display::Stage* stage = impl_->lastStage.get())
            impl_->drawStage(*stage);
    PixelBuffer out(w, h);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(),
                             out.stride) != 0)
        return sdlError("render: reading pixels");
    // The redrawn frame was not presented, so a redraw is requested to make the next IfChanged
    // render draw and present normally.
    if (impl_->kind == RendererKind::Hardware)
        if (display::Stage* stage = impl_->lastStage.get())
            stage->requestRedraw();
    return out;
}

Result<void> Renderer::screenshot(const std::string& path) const {
    auto pixels = readPixels();
    if (!pixels)
        return pixels.error();
    PixelBuffer& p = pixels.value();
    // The surface borrows the pixels of p instead of copying them, so p must outlive it; freeing
    // the surface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(p.pixels.data(), p.width, p.height, 32,
                                                              p.stride, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return sdlError("render: screenshot surface");
    // The result is kept so that the surface is freed on success and failure alike.
    int rc = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0)
        return Error{0, "render: writing " + path + ": " + IMG_GetError()};
    return {};
}

void Renderer::dropTextures() {
    impl_->dropTextures();
}

const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

}  // namespace platform::render
