#pragma once
// Listener registration and the one dispatch routine.
//
//   Dispatch ...... dispatchEvent(e) fixes the path first (target and its
//                   ancestors; their memory stays valid for the whole dispatch),
//                   then runs capture (root down to the target's parent), target,
//                   bubble (parent up to the root; only if e.bubbles()).
//   Order ......... per node: higher priority first, then registration order.
//   Phases ........ a Capture listener runs only in the capture phase; a normal
//                   one at the target and while bubbling.
//   Changes ....... during a dispatch a node's listener list is copy-on-write:
//                   a listener added meanwhile waits for the next event, one
//                   removed meanwhile is skipped.
//   Identity ...... the same (type, phase, key) registered twice on one node
//                   keeps the first registration. A key is (owner, member
//                   function) for addEventListener(type, owner, &Owner::method),
//                   or an explicit ListenerKey. Plain callables without a key are
//                   always new registrations: keep the returned id.
//   Owners ........ removeEventListeners(owner) detaches everything registered
//                   with that owner on any dispatcher.
//   Errors ........ a listener that throws is traced and dispatch goes on.
//   ENTER_FRAME ... listeners of Event::ENTER_FRAME on any dispatcher (in the
//                   tree or not) are called once per frame, and while one exists
//                   frames keep coming: register it only while animating.
//
// NOTE: loop thread only.

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/WeakRef.h"
#include "platform/display/Event.h"

namespace platform::display {

using ListenerId = std::uint64_t;

enum class ListenerPhase { TargetAndBubble, Capture };

// Identifies a registration for de-duplication and removal by owner.
struct ListenerKey {
    const void* owner = nullptr;    // who registered; removeEventListeners(owner) finds it
    std::uint64_t tag = 0;          // distinguishes several callbacks of one owner
    unsigned char method[16] = {};  // bytes of a member-function pointer, when bound to one
    std::size_t methodSize = 0;

    bool empty() const { return owner == nullptr && tag == 0 && methodSize == 0; }
    friend bool operator==(const ListenerKey& a, const ListenerKey& b) {
        return a.owner == b.owner && a.tag == b.tag && a.methodSize == b.methodSize &&
               std::memcmp(a.method, b.method, a.methodSize) == 0;
    }
};

struct ListenerOptions {
    int priority = 0;  // higher runs first
    ListenerPhase phase = ListenerPhase::TargetAndBubble;
    ListenerKey key = {};  // empty: always a new registration
};

class EventDispatcher : public WeakReferenceable {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher() override;

    // Returns the id of the registration (the existing one when the key repeats).
    ListenerId addEventListener(std::string_view type, Listener listener, ListenerOptions options = {});

    // Bound to owner->method(event); E is Event or a class derived from it (an event
    // of another class is not delivered to it). Registering the same pair again for
    // the same type and phase keeps one registration.
    template <class Owner, class E>
    ListenerId addEventListener(std::string_view type, Owner* owner, void (Owner::*method)(E&),
                                int priority = 0, ListenerPhase phase = ListenerPhase::TargetAndBubble) {
        static_assert(std::is_base_of_v<Event, E>);
        ListenerOptions options{priority, phase, methodKey(owner, method)};
        return addEventListener(
            type,
            [owner, method](Event& event) {
                if constexpr (std::is_same_v<E, Event>) {
                    (owner->*method)(event);
                } else if (auto* typed = dynamic_cast<E*>(&event)) {
                    (owner->*method)(*typed);
                }
            },
            options);
    }

    void removeEventListener(ListenerId id);
    template <class Owner, class E>
    void removeEventListener(std::string_view type, Owner* owner, void (Owner::*method)(E&),
                             ListenerPhase phase = ListenerPhase::TargetAndBubble) {
        removeEventListener(type, methodKey(owner, method), phase);
    }
    void removeEventListener(std::string_view type, const ListenerKey& key,
                             ListenerPhase phase = ListenerPhase::TargetAndBubble);
    // Every listener of this dispatcher.
    void removeAllEventListeners();
    // Every listener registered with `owner` as key owner, on every dispatcher.
    static void removeEventListeners(const void* owner);

    bool hasEventListener(std::string_view type) const;
    // True when this node or an ancestor on the path listens to `type`.
    bool willTrigger(std::string_view type) const;

    // Runs the event through its path (see the table above). Returns false when a
    // listener called preventDefault().
    bool dispatchEvent(Event& event);

    // The next node up the dispatch path; display objects return their parent.
    virtual EventDispatcher* eventParent() const { return nullptr; }

    // True while any dispatch runs on this thread (deferred deletion waits for 0).
    static int dispatchDepth();

    // Sees every event once its target is set, before any listener (automation and
    // diagnostics: the driver prints every framework event). Empty: none.
    using DispatchObserver = std::function<void(Event&)>;
    static void setDispatchObserver(DispatchObserver observer);

    // Calls every ENTER_FRAME listener once (the stage or the frame clock calls this).
    static void broadcastEnterFrame();
    // Number of dispatchers with an ENTER_FRAME listener.
    static std::size_t enterFrameListenerCount();

    template <class Owner, class E>
    static ListenerKey methodKey(Owner* owner, void (Owner::*method)(E&)) {
        static_assert(sizeof(method) <= sizeof(ListenerKey::method));
        ListenerKey key;
        key.owner = owner;
        std::memcpy(key.method, &method, sizeof(method));
        key.methodSize = sizeof(method);
        return key;
    }

protected:
    // Drops listeners and owner registrations; display objects call it at destroy.
    void detachAllListeners();

private:
    struct Record;
    using RecordList = std::vector<std::shared_ptr<Record>>;

    void deliver(Event& event, EventPhase phase);
    void eraseRecord(const std::shared_ptr<Record>& record);

    // Per type; the vector is replaced (copy-on-write) while a dispatch holds it.
    std::map<std::string, std::shared_ptr<RecordList>, std::less<>> listeners_;
};

}  // namespace platform::display
