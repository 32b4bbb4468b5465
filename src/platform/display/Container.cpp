#include "platform/display/Container.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "platform/display/Stage.h"
#include "platform/system/Trace.h"

namespace platform::display {

void buryDisplayObject(std::unique_ptr<DisplayObject> object);

namespace {

void collectSubtree(DisplayObject* node, std::vector<WeakRef<DisplayObject>>& out) {
    out.emplace_back(node);
    if (auto* container = dynamic_cast<Container*>(node))
        for (const auto& child : container->children()) collectSubtree(child.get(), out);
}

// ADDED_TO_STAGE / REMOVED_FROM_STAGE to every node of the subtree, pre-order,
// skipping nodes that handlers moved away meanwhile.
void dispatchStageChange(DisplayObject* root, std::string_view type, Stage* stage) {
    std::vector<WeakRef<DisplayObject>> nodes;
    collectSubtree(root, nodes);
    for (auto& ref : nodes) {
        DisplayObject* node = ref.get();
        if (!node || node->stage() != stage)
            continue;
        Event event{std::string(type)};
        node->dispatchEvent(event);
    }
}

}  // namespace

Container::Container() = default;

Container::~Container() {
    // A container released while still whole (a root owned directly, the stage):
    // its children get their destroy sequence before their memory goes.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->destroyTree();
    for (auto& child : children_) child->setParent(nullptr);
    children_.clear();
}

DisplayObject* Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren())
        return nullptr;
    return children_[std::size_t(index)].get();
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child)
            return int(i);
    return -1;
}

DisplayObject* Container::getChildByName(std::string_view name) const {
    for (const auto& child : children_)
        if (child->name() == name)
            return child.get();
    return nullptr;
}

bool Container::contains(const DisplayObject* object) const {
    for (const DisplayObject* node = object; node; node = node->parent())
        if (node == this)
            return true;
    return false;
}

void Container::insertChild(std::unique_ptr<DisplayObject> child, int index) {
    if (!child)
        return;
    // NOTE: both faults are programmer errors: debug builds stop at them; release builds
    // trace them and keep the tree as it is.
    assert(!child->parent() && "addChild of an object that already has a parent (takeChild it first)");
    assert(child.get() != this && "addChild would make a cycle");
    assert(!(dynamic_cast<Container*>(child.get()) && static_cast<Container*>(child.get())->contains(this)) &&
           "addChild would make a cycle");
    if (child->parent()) {
        // Two owners of one object: keep the tree as it is.
        system::trace("display: addChild of an object that already has a parent");
        (void)child.release();
        return;
    }
    if (child.get() == this ||
        (dynamic_cast<Container*>(child.get()) && static_cast<Container*>(child.get())->contains(this))) {
        system::trace("display: addChild would make a cycle");
        (void)child.release();
        return;
    }
    if (destroyed()) {
        // Adding to a destroyed container: the child shares its fate.
        child->destroyTree();
        buryDisplayObject(std::move(child));
        return;
    }
    index = std::clamp(index, 0, numChildren());
    DisplayObject* raw = child.get();
    raw->setParent(this);
    children_.insert(children_.begin() + index, std::move(child));
    raw->dropSubtreeBounds();  // and ours: its global scale may differ here
    invalidate();

    WeakRef<DisplayObject> ref(raw);
    Event added{std::string(Event::ADDED), true};
    raw->dispatchEvent(added);
    if (!ref)
        return;
    if (Stage* s = raw->stage())
        dispatchStageChange(raw, Event::ADDED_TO_STAGE, s);
}

std::unique_ptr<DisplayObject> Container::detachChild(DisplayObject* child, bool leavingStage) {
    int index = getChildIndex(child);
    if (index < 0)
        return nullptr;
    Stage* s = leavingStage ? stage() : nullptr;
    auto owned = std::move(children_[std::size_t(index)]);
    children_.erase(children_.begin() + index);
    owned->setParent(nullptr);
    if (!owned->destroyed())
        owned->dropSubtreeBounds();  // re-parented: measured again where it lands
    invalidate();
    if (s)
        s->requestRedraw();
    return owned;
}

void Container::removeChild(DisplayObject* child) {
    if (!child || child->parent() != this)
        return;
    WeakRef<DisplayObject> ref(child);
    Event removed{std::string(Event::REMOVED), true};
    child->dispatchEvent(removed);
    if (ref && child->parent() == this)
        if (Stage* s = stage())
            dispatchStageChange(child, Event::REMOVED_FROM_STAGE, s);
    // A handler may have removed or re-parented it already.
    if (!ref || child->parent() != this)
        return;
    child->destroyTree();  // onDestroy still sees its parent and stage
    if (auto owned = detachChild(child, true))
        buryDisplayObject(std::move(owned));
}

void Container::removeChildAt(int index) {
    removeChild(getChildAt(index));
}

// NOTE: linear in the number of children. Each child goes through removeChild's steps in
// child order (its removal events, then its destroy sequence while it still sees its parent
// and stage), but the destroyed ones leave the list together in one sweep at the end
// instead of one erase each; so while the pass runs, the children destroyed before stay
// listed (destroyed, inert) behind the one being removed.
void Container::removeChildren() {
    std::vector<WeakRef<DisplayObject>> all;
    all.reserve(children_.size());
    for (auto& child : children_) all.emplace_back(child.get());
    std::unordered_set<const DisplayObject*> destroyedHere;
    destroyedHere.reserve(all.size());
    for (auto& ref : all) {
        DisplayObject* child = ref.get();
        if (!child || child->parent() != this || child->destroyed())
            continue;
        Event removed{std::string(Event::REMOVED), true};
        child->dispatchEvent(removed);
        if (ref && child->parent() == this)
            if (Stage* s = stage())
                dispatchStageChange(child, Event::REMOVED_FROM_STAGE, s);
        // A handler may have removed or re-parented it already.
        if (!ref || child->parent() != this)
            continue;
        child->destroyTree();
        destroyedHere.insert(child);
    }
    if (destroyedHere.empty())
        return;
    std::vector<std::unique_ptr<DisplayObject>> gone;
    gone.reserve(destroyedHere.size());
    auto kept = children_.begin();
    for (auto& child : children_) {
        if (destroyedHere.count(child.get()) != 0 && child->parent() == this)
            gone.push_back(std::move(child));
        else
            *kept++ = std::move(child);
    }
    children_.erase(kept, children_.end());
    invalidate();
    if (Stage* s = stage())
        s->requestRedraw();
    for (auto& child : gone) {
        child->setParent(nullptr);
        buryDisplayObject(std::move(child));
    }
}

std::unique_ptr<DisplayObject> Container::takeChild(DisplayObject* child) {
    if (!child || child->parent() != this)
        return nullptr;
    WeakRef<DisplayObject> ref(child);
    Event removed{std::string(Event::REMOVED), true};
    child->dispatchEvent(removed);
    if (ref && child->parent() == this)
        if (Stage* s = stage()) {
            dispatchStageChange(child, Event::REMOVED_FROM_STAGE, s);
            if (DisplayObject* f = s->focus();
                f && (f == child ||
                      (dynamic_cast<Container*>(child) && static_cast<Container*>(child)->contains(f))))
                s->setFocus(nullptr);
        }
    if (!ref || child->parent() != this)
        return nullptr;
    return detachChild(child, true);
}

void Container::setChildIndex(DisplayObject* child, int index) {
    int from = getChildIndex(child);
    if (from < 0)
        return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (index == from)
        return;
    auto owned = std::move(children_[std::size_t(from)]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(owned));
    invalidate();
}

void Container::swapChildren(DisplayObject* a, DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0 || ia == ib)
        return;
    std::swap(children_[std::size_t(ia)], children_[std::size_t(ib)]);
    invalidate();
}

DisplayObject* Container::hitTarget(Point parentPoint) {
    if (!visible() || isMask() || flattened())
        return nullptr;
    Point local = localTransform().inverted().apply(parentPoint);
    // Each child checks its own bounds first, so a long list costs one comparison per
    // row that is not under the point.
    if (!boundsMayContain(local))
        return nullptr;
    if (clipRect() && !clipRect()->contains(local))
        return nullptr;
    if (const DisplayObject* m = mask())
        if (!m->getBounds(this).contains(local))
            return nullptr;
    if (!mouseChildren_) {
        if (!mouseEnabled())
            return nullptr;
        return hitsChildContent(local) ? this : nullptr;
    }
    // Index loop from the top: hit tests run no handlers, the list stays put. Children
    // whose bounds miss the point are passed without touching them.
    const auto& bounds = childBounds();
    for (std::size_t i = children_.size(); i-- > 0;)
        if (mayContain(bounds[i], local))
            if (DisplayObject* target = children_[i]->hitTarget(local))
                return target;
    return nullptr;
}

bool Container::hitsContent(Point parentPoint) const {
    if (!visible() || isMask() || flattened())
        return false;
    Point local = localTransform().inverted().apply(parentPoint);
    if (!boundsMayContain(local))
        return false;
    if (clipRect() && !clipRect()->contains(local))
        return false;
    if (const DisplayObject* m = mask())
        if (!m->getBounds(this).contains(local))
            return false;
    return hitTestContent(local) || hitsChildContent(local);
}

const std::vector<Rect>& Container::childBounds() const {
    (void)localBounds();  // fills the array when stale
    return childBounds_;
}

bool Container::hitsChildContent(Point local) const {
    const auto& bounds = childBounds();
    for (std::size_t i = children_.size(); i-- > 0;)
        if (mayContain(bounds[i], local) && children_[i]->hitsContent(local))
            return true;
    return false;
}

}  // namespace platform::display
