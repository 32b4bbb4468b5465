#pragma once
// The node of the retained display tree.
//
//   Geometry ..... x, y, scaleX, scaleY in the parent's space; width()/height()
//                  are the bounds in the parent's space (setting them scales).
//   Drawing ...... alpha (multiplied down the tree), visible, mask (another
//                  object whose bounds clip this one; the mask itself is not
//                  drawn), clipRect (local coordinates), cacheAsBitmap.
//   Pointer ...... mouseEnabled (this object can be a pointer target),
//                  focusable (a press gives it keyboard focus).
//   New kinds .... derive, override contentBounds() and render(); call
//                  invalidate() when what render() draws or contentBounds()
//                  changes. Override hitTestContent() for non-rectangular
//                  content (it never says yes outside contentBounds()).
//   Bounds ....... localBounds() is cached per node and recomputed only after
//                  something below changed it; hit testing and drawing skip
//                  subtrees whose bounds miss the point or the clip.
//   Lifetime ..... owned by its Container. Removal destroys it at once
//                  (onDestroy() runs, its listeners and every listener it owns
//                  elsewhere are detached, WeakRefs to it expire) and releases its
//                  memory at a safe point after the current dispatch. Never
//                  delete a display object that is in a tree.
//
// NOTE: loop thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/EventDispatcher.h"
#include "platform/display/Geometry.h"
#include "platform/render/RenderContext.h"

namespace platform::display {

class Container;
class Stage;

enum class HitShape { Bounds, Content };

class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    Container* parent() const { return parent_; }
    // The stage this object is on, or nullptr.
    Stage* stage() const;
    // The topmost ancestor (this object when it has no parent).
    DisplayObject* root();
    EventDispatcher* eventParent() const override;

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double x);
    void setY(double y);
    void setPosition(double x, double y);
    void setScaleX(double s);
    void setScaleY(double s);
    void setScale(double s) { setScale(s, s); }
    void setScale(double sx, double sy);
    void setAlpha(double a);  // clamped to 0..1
    void setVisible(bool v);

    // Bounds in the parent's space (0 when empty). Setting them changes the scale;
    // an object with empty bounds ignores it.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    // Non-owning; the mask may live anywhere in the tree (usually a sibling). Cleared
    // when the mask is destroyed. The masked object shows only inside the mask's
    // bounds and the mask is not drawn.
    DisplayObject* mask() const;
    void setMask(DisplayObject* mask);
    // True while this object is some object's mask.
    bool isMask() const { return !maskees_.empty(); }

    // Drawing and hit testing outside this local rectangle are cut away.
    const std::optional<Rect>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rect> clip);

    // The subtree is drawn into an off-screen texture, redrawn only when something
    // inside changes (or its pixel scale does).
    bool cacheAsBitmap() const { return cacheAsBitmap_; }
    void setCacheAsBitmap(bool cache);

    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool enabled) { mouseEnabled_ = enabled; }
    bool focusable() const { return focusable_; }
    void setFocusable(bool focusable) { focusable_ = focusable; }

    // This object -> parent space: translate(x, y) * scale(scaleX, scaleY).
    Transform localTransform() const { return {scaleX_, scaleY_, x_, y_}; }
    // This object -> space of its topmost ancestor (the stage when on one).
    Transform globalTransform() const;
    // This object -> `space` (nullptr: the topmost ancestor's space).
    Transform transformTo(const DisplayObject* space) const;

    // Bounds of this object and its descendants (clipped by clip rectangles), in
    // `targetSpace`; nullptr means the parent's space (own space times the local
    // transform when there is no parent). Invisible children count, as do masks.
    Rect getBounds(const DisplayObject* targetSpace = nullptr) const;
    // Bounds in this object's own coordinates. Cached: the node keeps its last result
    // until a change below it (placement, size, content, clip, children) drops it.
    Rect localBounds() const;

    // Local <-> coordinates of the topmost ancestor (stage coordinates when on stage).
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // Whether the stage point lies in this object's bounds (HitShape::Bounds) or in
    // the content of a visible part of it (HitShape::Content).
    bool hitTestPoint(double stageX, double stageY, HitShape shape = HitShape::Bounds) const;

    // The pointer target at a point given in the parent's space, or nullptr
    // (visible, mouseEnabled, mouseChildren, clip rectangles and masks apply).
    virtual DisplayObject* hitTarget(Point parentPoint);
    // Whether the point (parent space) hits visible content of this subtree,
    // ignoring the pointer flags.
    virtual bool hitsContent(Point parentPoint) const;

    // The object's own drawing, without children, in local coordinates. Default: empty.
    virtual Rect contentBounds() const { return {}; }
    // Whether a local point hits the own drawing. Default: inside contentBounds().
    // NOTE: never true outside contentBounds(): hit tests skip subtrees by their bounds.
    virtual bool hitTestContent(Point local) const { return contentBounds().contains(local); }
    // Draws the own content (children are drawn by the renderer afterwards). Default: nothing.
    virtual void render(render::RenderContext&) {}

    // What render() draws changed, and maybe contentBounds(): redraw, re-render the
    // caches holding it, and drop the cached bounds of this object and its ancestors.
    void invalidate();
    // Only the placement changed (position, scale, alpha, visibility): caches of
    // the ancestors redraw, this object's own cache stays.
    void invalidatePlacement();

    // Removes this object from its parent, which destroys it (see above).
    void removeFromParent();
    // True once destroyed: it is out of the tree and waits for its memory release.
    bool destroyed() const { return destroyed_; }

    // Releases the memory of destroyed objects now, unless a dispatch is running.
    // The loop does this between turns; tests without a loop may call it.
    static void releaseDestroyed();
    // Objects destroyed and not yet released.
    static std::size_t pendingReleaseCount();

    // Renderer bookkeeping (set by the renderer, read by nobody else).
    struct RenderCache;
    RenderCache* renderCache() const { return renderCache_.get(); }
    void setRenderCache(std::unique_ptr<RenderCache> cache);
    bool cacheDirty() const { return cacheDirty_; }
    void clearCacheDirty() { cacheDirty_ = false; }

protected:
    // Like invalidate(), for a change that leaves contentBounds() as it was (an
    // animation frame of the same size, a caret blink): the ancestors keep their
    // cached bounds, which matters inside long lists.
    void invalidateDrawing();

    // Runs once, when the object is destroyed (most-derived override decides
    // whether to call the base). The object is still in the tree: parent() and
    // stage() are valid; its children are destroyed right after.
    virtual void onDestroy() {}

private:
    friend class Container;
    friend class Stage;

    // The destroy sequence for this subtree (pre-order).
    void destroyTree();
    void setParent(Container* parent) { parent_ = parent; }
    void markDirtyUpwards(bool includeSelf);
    void dropMaskLinks();
    Rect computeLocalBounds() const;
    // Drops the cached bounds of `from` and of its ancestors.
    static void dropBoundsUpwards(const DisplayObject* from);
    // Drops the cached bounds of the whole subtree and of the ancestors: its global
    // scale changed, and text is measured at the pixel scale it is shown at.
    void dropSubtreeBounds();
    // Skips a subtree in hit tests: false only when `local` lies outside the bounds
    // by more than rounding can explain.
    bool boundsMayContain(Point local) const;
    // The same test for a rectangle and a point in one space.
    static bool mayContain(const Rect& bounds, Point point);
    // A zero scale draws nothing, and its inverse would map every point onto the
    // origin: such an object is never hit.
    bool flattened() const { return scaleX_ == 0 || scaleY_ == 0; }

    std::string name_;
    Container* parent_ = nullptr;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool focusable_ = false;
    bool cacheAsBitmap_ = false;
    bool cacheDirty_ = true;
    bool destroyed_ = false;
    bool isStage_ = false;
    bool invalidating_ = false;  // guards mask cycles
    // NOTE: a node with valid bounds has valid bounds all the way down; dropping
    // them walks up and stops at the first node already without them.
    mutable bool boundsValid_ = false;
    mutable Rect bounds_;  // localBounds() while boundsValid_
    std::optional<Rect> clipRect_;
    WeakRef<DisplayObject> mask_;
    std::vector<DisplayObject*> maskees_;  // objects this one masks
    std::unique_ptr<RenderCache> renderCache_;
};

// Opaque to the display tree; defined by the renderer.
struct DisplayObject::RenderCache {
    virtual ~RenderCache() = default;
};

}  // namespace platform::display
