#pragma once
// A display object with ordered children (index 0 at the bottom), which it owns.
// A container is hit only through its children; with mouseChildren off a hit
// on any child targets the container itself (when mouseEnabled).

#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace platform::display {

class Container : public DisplayObject {
public:
    Container();
    ~Container() override;

    int numChildren() const { return int(children_.size()); }
    // nullptr when out of range.
    DisplayObject* getChildAt(int index) const;
    // -1 when `child` is not a child of this container.
    int getChildIndex(const DisplayObject* child) const;
    // The first child with that name, or nullptr.
    DisplayObject* getChildByName(std::string_view name) const;
    bool contains(const DisplayObject* object) const;  // itself or a descendant

    // Takes ownership; returns the child. The index is clamped to 0..numChildren().
    // A child that has a parent must be taken out first (takeChild).
    template <class T>
    T* addChild(std::unique_ptr<T> child) {
        T* raw = child.get();
        insertChild(std::move(child), numChildren());
        return raw;
    }
    template <class T>
    T* addChildAt(std::unique_ptr<T> child, int index) {
        T* raw = child.get();
        insertChild(std::move(child), index);
        return raw;
    }
    // Creates a T(args...) as the top child.
    template <class T, class... Args>
    T* emplaceChild(Args&&... args) {
        return addChild(std::make_unique<T>(std::forward<Args>(args)...));
    }

    // Removes and destroys the child (memory released later; see DisplayObject).
    void removeChild(DisplayObject* child);
    void removeChildAt(int index);
    void removeChildren();
    // Takes the child out without destroying it (to re-parent it).
    std::unique_ptr<DisplayObject> takeChild(DisplayObject* child);

    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool enabled) { mouseChildren_ = enabled; }

    const std::vector<std::unique_ptr<DisplayObject>>& children() const { return children_; }
    // Each child's bounds in this container's space, in child order: what localBounds()
    // is the union of, kept with it. Hit tests and the renderer pass children by one
    // scan of this array instead of visiting every child.
    const std::vector<Rect>& childBounds() const;

    DisplayObject* hitTarget(Point parentPoint) override;
    bool hitsContent(Point parentPoint) const override;

private:
    friend class DisplayObject;
    void insertChild(std::unique_ptr<DisplayObject> child, int index);
    // Whether the point (local space) hits the visible content of some child.
    bool hitsChildContent(Point local) const;
    std::unique_ptr<DisplayObject> detachChild(DisplayObject* child, bool leavingStage);

    std::vector<std::unique_ptr<DisplayObject>> children_;
    mutable std::vector<Rect> childBounds_;  // valid while this container's bounds are
    bool mouseChildren_ = true;
};

}  // namespace platform::display
