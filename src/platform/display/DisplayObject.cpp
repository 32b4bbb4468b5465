/*
 * Gives display objects their placement, bounds, masks, hit tests, redraw requests and end of
 * life. A change drops cached bounds and marks render caches from the object up to the root, where
 * the stage is asked to redraw; bounds are measured again only when next needed. Destruction has
 * two steps: destroyTree() ends an object's part in the tree while its memory stays, and the
 * Graveyard frees that memory once no event dispatch is running. Bounds and destruction reach into
 * Container's child list directly.
 */
#include "platform/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/display/Container.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/system/Trace.h"

namespace platform::display {

namespace {

// Destroyed objects wait here until no dispatch runs; then their memory goes.
class Graveyard {
public:
    ~Graveyard() {
        // Process exit: whatever is left goes now, no dispatch can be running.
        while (!objects_.empty()) {
            // Moving the list out first means anything buried by these destructors lands in the
            // emptied list and is taken by the next round.
            auto batch = std::move(objects_);
            batch.clear();
        }
    }

    void bury(std::unique_ptr<DisplayObject> object) {
        objects_.push_back(std::move(object));
        scheduleRelease();
    }

    void release() {
        // Cleared before the depth check, or scheduleRelease() would take the task now running for
        // a pending one and post no other.
        scheduled_ = false;
        // A handler may have removed an object that the running dispatch still uses, so the memory
        // waits for a later task.
        if (EventDispatcher::dispatchDepth() > 0) {
            scheduleRelease();
            return;
        }
        auto batch = std::move(objects_);
        objects_.clear();
        batch.clear();  // may bury nothing new: these objects are destroyed already
    }

    std::size_t size() const { return objects_.size(); }

private:
    // A release task on the current loop; a loop that died before running it is replaced.
    void scheduleRelease() {
        // The flag counts only together with the loop it was set for; otherwise a task lost with
        // its loop would block later releases.
        if (scheduled_ && Loop::exists(scheduledLoop_))
            return;
        scheduled_ = false;
        Loop* loop = Loop::current();
        if (!loop)
            return;  // released by releaseDestroyed() or at exit
        scheduled_ = true;
        scheduledLoop_ = loop->id();
        loop->post([this] { release(); });
    }

    std::vector<std::unique_ptr<DisplayObject>> objects_;
    bool scheduled_ = false;
    std::uint64_t scheduledLoop_ = 0;
};

Graveyard& graveyard() {
    static Graveyard instance;
    return instance;
}

}  // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
    // Objects that went through destroyTree() have done this already. One freed directly unlinks
    // itself here, but without onDestroy(), since a virtual call can't reach the derived class
    // from this destructor.
    if (!destroyed_) {
        destroyed_ = true;
        detachAllListeners();
        expireWeakRefs();
        dropMaskLinks();
    }
}

Stage* DisplayObject::stage() const {
    const DisplayObject* node = this;
    while (node->parent_) node = node->parent_;
    // isStage_ is what makes the downcast valid; a tree whose root is not a stage gives nullptr.
    return node->isStage_ ? static_cast<Stage*>(const_cast<DisplayObject*>(node)) : nullptr;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* node = this;
    while (node->parent_) node = node->parent_;
    return node;
}

EventDispatcher* DisplayObject::eventParent() const {
    return parent_;
}

void DisplayObject::setX(double x) {
    if (x == x_)
        return;
    x_ = x;
    // Starts at the parent: moving changes where the box lies there, not the object's own local
    // bounds.
    dropBoundsUpwards(parent_);
    invalidatePlacement();
}

void DisplayObject::setY(double y) {
    if (y == y_)
        return;
    y_ = y;
    dropBoundsUpwards(parent_);
    invalidatePlacement();
}

void DisplayObject::setPosition(double x, double y) {
    if (x == x_ && y == y_)
        return;
    x_ = x;
    y_ = y;
    dropBoundsUpwards(parent_);
    invalidatePlacement();
}

void DisplayObject::setScaleX(double s) {
    setScale(s, scaleY_);
}
void DisplayObject::setScaleY(double s) {
    setScale(scaleX_, s);
}

void DisplayObject::setScale(double sx, double sy) {
    if (sx == scaleX_ && sy == scaleY_)
        return;
    scaleX_ = sx;
    scaleY_ = sy;
    // Unlike a move, a scale change drops the descendants' bounds too, because content may be
    // measured by its global scale.
    dropSubtreeBounds();
    invalidatePlacement();
}

void DisplayObject::setAlpha(double a) {
    a = std::clamp(a, 0.0, 1.0);
    if (a == alpha_)
        return;
    alpha_ = a;
    invalidatePlacement();
}

void DisplayObject::setVisible(bool v) {
    if (v == visible_)
        return;
    visible_ = v;
    invalidatePlacement();
}

double DisplayObject::width() const {
    // With nullptr, getBounds() answers in the parent's space, so the object's own scale counts
    // and its ancestors' scales don't.
    return getBounds(nullptr).width;
}
double DisplayObject::height() const {
    return getBounds(nullptr).height;
}

void DisplayObject::setWidth(double w) {
    // Local width excludes the object's own scale, so the result doesn't build on the current one:
    // content 50 wide set to 100 gets scale 2. Without any width there is nothing to divide by and
    // the scale stays.
    double own = localBounds().width;
    if (own > 0)
        setScaleX(w / own);
}

void DisplayObject::setHeight(double h) {
    double own = localBounds().height;
    if (own > 0)
        setScaleY(h / own);
}

DisplayObject* DisplayObject::mask() const {
    return mask_.get();
}

void DisplayObject::setMask(DisplayObject* mask) {
    if (mask == this || destroyed_)
        return;
    if (mask && mask->destroyed_)
        mask = nullptr;
    DisplayObject* old = mask_.get();
    if (old == mask)
        return;
    if (old) {
        // The link is kept on both sides, mask_ here and maskees_ there, and both must change
        // together.
        old->maskees_.erase(std::remove(old->maskees_.begin(), old->maskees_.end(), this),
                            old->maskees_.end());
        old->invalidatePlacement();  // drawn again now that it masks nothing
    }
    mask_ = mask;
    if (mask) {
        mask->maskees_.push_back(this);
        mask->invalidatePlacement();
    }
    invalidatePlacement();
}

void DisplayObject::setClipRect(std::optional<Rect> clip) {
    if (clip == clipRect_)
        return;
    clipRect_ = clip;
    invalidate();
}

void DisplayObject::setCacheAsBitmap(bool cache) {
    if (cache == cacheAsBitmap_)
        return;
    cacheAsBitmap_ = cache;
    cacheDirty_ = true;
    if (!cache)
        renderCache_.reset();
    invalidatePlacement();
}

Transform DisplayObject::globalTransform() const {
    Transform t = localTransform();
    // Each ancestor goes on the left, so a point passes through the object's own transform first
    // and the root's last.
    for (const DisplayObject* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
    return t;
}

Transform DisplayObject::transformTo(const DisplayObject* space) const {
    Transform t = globalTransform();
    if (!space)
        return t;
    // Goes by way of global space, so the two objects need not be ancestor and descendant, only in
    // the same tree.
    return space->globalTransform().inverted() * t;
}

Rect DisplayObject::localBounds() const {
    if (!boundsValid_) {
        bounds_ = computeLocalBounds();
        boundsValid_ = true;
    }
    return bounds_;
}

Rect DisplayObject::computeLocalBounds() const {
    // Children are measured in the same pass that fills childBounds_, which keeps that array index
    // for index with children_. The clip comes last and cuts the union only: children reaching to
    // 300 under a clip ending at 100 give a box ending at 100, while their own entries stay whole.
    Rect r = contentBounds();
    if (auto* container = dynamic_cast<const Container*>(this)) {
        auto& each = container->childBounds_;
        each.clear();
        each.reserve(container->children_.size());
        for (const auto& child : container->children_) {
            each.push_back(child->localTransform().apply(child->localBounds()));
            r = r.united(each.back());
        }
    }
    if (clipRect_)
        r = r.intersected(*clipRect_);
    // An empty box keeps its corner but gets size zero; getBounds() then carries it over as a
    // point.
    return r.empty() ? Rect{r.x, r.y, 0, 0} : r;
}

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Rect local = localBounds();
    Transform t = targetSpace ? transformTo(targetSpace) : localTransform();
    if (local.empty()) {
        Point p = t.apply(Point{local.x, local.y});
        return {p.x, p.y, 0, 0};
    }
    return t.apply(local);
}

Point DisplayObject::localToGlobal(Point local) const {
    return globalTransform().apply(local);
}
Point DisplayObject::globalToLocal(Point global) const {
    return globalTransform().inverted().apply(global);
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, HitShape shape) const {
    Point global{stageX, stageY};
    if (shape == HitShape::Bounds)
        return localBounds().contains(globalToLocal(global));
    // hitsContent() undoes the object's own transform itself, so it needs the point in the
    // parent's space. For a root, that is the global point.
    Point inParent = parent_ ? parent_->globalToLocal(global) : global;
    return hitsContent(inParent);
}

namespace {

// Visibility, mask and clip rules shared by hit tests. Returns false when the
// point (local space of `object`) is cut away.
bool passesCuts(const DisplayObject& object, Point local) {
    if (object.clipRect() && !object.clipRect()->contains(local))
        return false;
    // A mask cuts by its bounding box here, not by its drawn shape.
    if (const DisplayObject* mask = object.mask())
        if (!mask->getBounds(&object).contains(local))
            return false;
    return true;
}

}  // namespace

DisplayObject* DisplayObject::hitTarget(Point parentPoint) {
    // Only this test asks for mouseEnabled_, as it picks the target of a pointer; hitsContent()
    // answers for disabled objects too.
    if (!visible_ || isMask() || !mouseEnabled_ || flattened())
        return nullptr;
    Point local = localTransform().inverted().apply(parentPoint);
    if (!boundsMayContain(local) || !passesCuts(*this, local))
        return nullptr;
    return hitTestContent(local) ? this : nullptr;
}

bool DisplayObject::hitsContent(Point parentPoint) const {
    if (!visible_ || isMask() || flattened())
        return false;
    Point local = localTransform().inverted().apply(parentPoint);
    return boundsMayContain(local) && passesCuts(*this, local) && hitTestContent(local);
}

// Ancestors' caches contain this object's picture and always go stale. Its own cache does so only
// when its content changes, which is why a move passes false.
void DisplayObject::markDirtyUpwards(bool includeSelf) {
    if (includeSelf)
        cacheDirty_ = true;
    DisplayObject* node = this;
    for (DisplayObject* p = parent_; p; p = p->parent_) {
        p->cacheDirty_ = true;
        node = p;
    }
    if (node->isStage_)
        static_cast<Stage*>(node)->requestRedraw();
    // What this object masks is drawn differently now.
    if (!maskees_.empty() && !invalidating_) {
        // Ends the recursion when masks form a ring: with A masking B and B masking A, each would
        // otherwise invalidate the other without end.
        invalidating_ = true;
        auto maskees = maskees_;
        for (DisplayObject* maskee : maskees) maskee->invalidatePlacement();
        invalidating_ = false;
    }
}

void DisplayObject::invalidate() {
    dropBoundsUpwards(this);
    markDirtyUpwards(true);
}
void DisplayObject::invalidateDrawing() {
    markDirtyUpwards(true);
}
void DisplayObject::invalidatePlacement() {
    markDirtyUpwards(false);
}

void DisplayObject::dropBoundsUpwards(const DisplayObject* from) {
    // May stop at the first node already dropped, because measuring a parent also measures its
    // children: above a node without valid bounds, none are valid either. This keeps repeated
    // changes cheap.
    for (const DisplayObject* node = from; node && node->boundsValid_; node = node->parent_)
        node->boundsValid_ = false;
}

void DisplayObject::dropSubtreeBounds() {
    // Iterative: long lists make wide trees, and deep ones must not overflow the stack.
    std::vector<const DisplayObject*> pending{this};
    while (!pending.empty()) {
        const DisplayObject* node = pending.back();
        pending.pop_back();
        node->boundsValid_ = false;
        if (auto* container = dynamic_cast<const Container*>(node))
            for (const auto& child : container->children()) pending.push_back(child.get());
    }
    // Has to start at the parent: this node was dropped in the loop, so a walk starting here would
    // stop at once and leave the ancestors' bounds stale.
    dropBoundsUpwards(parent_);
}

bool DisplayObject::boundsMayContain(Point local) const {
    return mayContain(localBounds(), local);
}

bool DisplayObject::mayContain(const Rect& b, Point local) {
    // Bounds come from the forward transforms, hit tests from the inverse ones: at
    // an edge the two may disagree by a few ulps (and mirrored objects own their
    // right edge), so only a point clearly outside skips the subtree. NaN never skips.
    const double slack = 1e-6 * (1 + std::max({std::fabs(local.x), std::fabs(local.y), std::fabs(b.x),
                                               std::fabs(b.y), std::fabs(b.right()), std::fabs(b.bottom())}));
    // The slack grows with the coordinates: around 1000 it is about 0.001 units.
    return !(local.x < b.x - slack || local.x > b.right() + slack || local.y < b.y - slack ||
             local.y > b.bottom() + slack);
}

void DisplayObject::removeFromParent() {
    if (parent_)
        parent_->removeChild(this);
}

void DisplayObject::setRenderCache(std::unique_ptr<RenderCache> cache) {
    renderCache_ = std::move(cache);
}

void DisplayObject::dropMaskLinks() {
    // Takes this object out of its mask's list, then clears mask_ in the objects it masks. The
    // lists hold plain pointers, so an entry left behind would outlive the object.
    if (DisplayObject* m = mask_.get())
        m->maskees_.erase(std::remove(m->maskees_.begin(), m->maskees_.end(), this), m->maskees_.end());
    mask_.reset();
    auto maskees = std::move(maskees_);
    maskees_.clear();
    for (DisplayObject* maskee : maskees) {
        maskee->mask_.reset();
        maskee->invalidatePlacement();
    }
}

void DisplayObject::destroyTree() {
    if (destroyed_)
        return;
    // Set before onDestroy(), so a call that comes back to this object from there returns at the
    // check above.
    destroyed_ = true;
    try {
        // Runs while listeners, weak references, mask links and children are still in place. An
        // exception is traced and goes no further, so the teardown below and the rest of the tree
        // still get their turn.
        onDestroy();
    } catch (const std::exception& e) {
        system::trace(std::string("display: onDestroy of \"") + name_ + "\" threw: " + e.what());
    } catch (...) {
        system::trace(std::string("display: onDestroy of \"") + name_ + "\" threw");
    }
    detachAllListeners();
    expireWeakRefs();
    dropMaskLinks();
    renderCache_.reset();
    // Children follow their parent and stay in its list; their memory goes with the parent's.
    if (auto* container = dynamic_cast<Container*>(this)) {
        // Index loop: an onDestroy may still add children (they are destroyed too).
        for (std::size_t i = 0; i < container->children_.size(); ++i) container->children_[i]->destroyTree();
    }
}

void DisplayObject::releaseDestroyed() {
    // Frees at once, except during a dispatch, when it only schedules another attempt.
    graveyard().release();
}
std::size_t DisplayObject::pendingReleaseCount() {
    return graveyard().size();
}

// Used by Container (declared there as a friend helper).
void buryDisplayObject(std::unique_ptr<DisplayObject> object) {
    graveyard().bury(std::move(object));
}

}  // namespace platform::display
