#pragma once
// Weak references to objects that may go away first.
//
//   class Foo : public platform::WeakReferenceable { ... };
//   platform::WeakRef<Foo> ref(foo);
//   ... later, after calling out to any handler:
//   if (Foo* f = ref.get()) f->...;
//
// A referent expires when it is destroyed; display objects expire earlier, when
// they are removed from the tree (their memory lives on until a safe point).
// NOTE: single-threaded; use on the loop thread only.

#include <memory>
#include <type_traits>

namespace platform {

class WeakReferenceable {
public:
    WeakReferenceable() = default;
    // A copy is a different object: it gets its own references.
    WeakReferenceable(const WeakReferenceable&) {}
    WeakReferenceable& operator=(const WeakReferenceable&) { return *this; }
    virtual ~WeakReferenceable() { expireWeakRefs(); }

    // True until expireWeakRefs() ran (or the object was destroyed).
    bool weaklyAlive() const { return !expired_; }

protected:
    // Every WeakRef to this object reads null from now on.
    void expireWeakRefs() {
        expired_ = true;
        if (alive_) {
            *alive_ = false;
            alive_.reset();
        }
    }

private:
    template <class T>
    friend class WeakRef;

    std::shared_ptr<bool> aliveFlag() const {
        if (expired_)
            return std::make_shared<bool>(false);
        if (!alive_)
            alive_ = std::make_shared<bool>(true);
        return alive_;
    }

    mutable std::shared_ptr<bool> alive_;
    bool expired_ = false;
};

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) {  // NOLINT: implicit like a pointer
        if (object) {
            object_ = object;
            alive_ = static_cast<const WeakReferenceable*>(object)->aliveFlag();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakRef(const WeakRef<U>& other) : object_(other.get()), alive_(other.alive_) {}  // NOLINT

    // The referent, or nullptr once it is gone.
    T* get() const { return alive_ && *alive_ ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when this reference was set and its referent is gone.
    bool expired() const { return object_ && !get(); }
    void reset() {
        object_ = nullptr;
        alive_.reset();
    }

    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.get() == b.get(); }

private:
    template <class U>
    friend class WeakRef;

    T* object_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace platform
