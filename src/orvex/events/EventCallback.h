#pragma once
// A handler with an identity, so that attaching it twice to the same type on the
// same node keeps one registration and detaching finds it again.
//
//   EventCallback(this, &Page::onLogin)     identity: the (owner, member) pair;
//                                           two such objects made alike are equal
//   EventCallback([this](OVEvent& e){...})  identity: this object and its copies;
//                                           keep it to detach the handler later
//
// The handler's parameter is OVEvent& or any other platform event class
// (PointerEvent&, ResizeEvent&, Event&); events of another class pass it by.

#include <cstdint>
#include <functional>
#include <type_traits>

#include "platform/display/EventDispatcher.h"

namespace orvex::events {

namespace detail {
template <class T>
struct CallArgument;
template <class C, class R, class A>
struct CallArgument<R (C::*)(A)> {
    using type = std::remove_reference_t<A>;
};
template <class C, class R, class A>
struct CallArgument<R (C::*)(A) const> {
    using type = std::remove_reference_t<A>;
};
template <class F>
using CallArgumentOf = typename CallArgument<decltype(&std::decay_t<F>::operator())>::type;
}  // namespace detail

class EventCallback {
public:
    using Function = std::function<void(platform::display::Event&)>;

    EventCallback() = default;

    template <class Owner, class E>
    EventCallback(Owner* owner, void (Owner::*method)(E&))  // NOLINT: braced {this, &X::f} reads well
        : key_(platform::display::EventDispatcher::methodKey(owner, method)),
          function_(wrap<E>([owner, method](E& e) { (owner->*method)(e); })) {}

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, EventCallback> &&
             std::is_base_of_v<platform::display::Event, detail::CallArgumentOf<F>>)
        EventCallback(F&& callable)  // NOLINT: lambdas convert
        : function_(wrap<detail::CallArgumentOf<F>>(std::forward<F>(callable))) {
        key_.tag = nextTag();
    }

    const platform::display::ListenerKey& key() const { return key_; }
    const Function& function() const { return function_; }
    explicit operator bool() const { return bool(function_); }

    // The key under which this handler is registered by `owner`: a lambda's key
    // takes the owner so that the platform can drop it with its owner's listeners.
    platform::display::ListenerKey keyFor(const void* owner) const {
        platform::display::ListenerKey key = key_;
        if (!key.owner)
            key.owner = owner;
        return key;
    }

    friend bool operator==(const EventCallback& a, const EventCallback& b) { return a.key_ == b.key_; }

private:
    template <class E, class F>
    static Function wrap(F&& callable) {
        return [f = std::forward<F>(callable)](platform::display::Event& event) mutable {
            if constexpr (std::is_same_v<E, platform::display::Event>) {
                f(event);
            } else if (auto* typed = dynamic_cast<E*>(&event)) {
                f(*typed);
            }
        };
    }
    static std::uint64_t nextTag() {
        static std::uint64_t counter = 0;
        return ++counter;
    }

    platform::display::ListenerKey key_;
    Function function_;
};

}  // namespace orvex::events
