/*
 * Stores listeners per dispatcher in one priority-sorted list per event type and runs events
 * through those lists. Registration, removal and delivery share the same records: delivery holds a
 * reference to the current list, and the other two copy the list first when they see that
 * reference. Two file-wide registries of raw dispatcher pointers, one by owner and one for
 * ENTER_FRAME, must be updated together with the lists, which is why removals funnel through
 * eraseRecord. ENTER_FRAME skips the tree path and is delivered straight to each registered
 * dispatcher.
 */
#include "platform/display/EventDispatcher.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <utility>

#include "platform/loop/Loop.h"
#include "platform/system/Trace.h"

namespace platform::display {

// Held by shared_ptr, so copying a list copies pointers only: setting removed on a record is seen
// through old and new lists alike.
struct EventDispatcher::Record {
    ListenerId id;
    std::string type;
    Listener listener;
    int priority;
    ListenerPhase phase;
    ListenerKey key;
    bool removed = false;
};

namespace {

ListenerId nextListenerId = 1;
// Counts running dispatches and broadcasts, nested ones included: a listener that dispatches
// another event raises it from 1 to 2.
int depth = 0;
EventDispatcher::DispatchObserver dispatchObserver;

// owner -> registrations it made anywhere (dispatcher, id).
std::unordered_map<const void*, std::vector<std::pair<EventDispatcher*, ListenerId>>> ownerRegistry;

// Dispatchers with ENTER_FRAME listeners, in the order they started listening.
std::vector<EventDispatcher*> enterFrameDispatchers;
std::uint64_t enterFrameLoopId = 0;                               // the loop that drives ENTER_FRAME
// The initial frame number is the largest 64-bit value, so a first broadcast in frame 0 is not
// mistaken for a repeat.
std::pair<std::uint64_t, std::uint64_t> lastBroadcast{0, ~0ull};  // (loop id, frame) of the last broadcast

void forgetOwner(const void* owner, EventDispatcher* dispatcher, ListenerId id) {
    auto it = ownerRegistry.find(owner);
    if (it == ownerRegistry.end())
        return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), std::make_pair(dispatcher, id)), list.end());
    if (list.empty())
        ownerRegistry.erase(it);
}

// Frames keep coming while anyone listens to ENTER_FRAME.
void driveEnterFrame() {
    // Without a current loop nothing is scheduled, and the listener stays registered until
    // something else calls broadcastEnterFrame().
    Loop* loop = Loop::current();
    if (!loop)
        return;
    // The callback is added once per loop id and requests the next frame only while listeners
    // remain. After the last one leaves the requests stop, and the requestFrame() below starts
    // them again for the next listener.
    if (loop->id() != enterFrameLoopId) {
        enterFrameLoopId = loop->id();
        loop->addFrameCallback([loop] {
            EventDispatcher::broadcastEnterFrame();
            if (EventDispatcher::enterFrameListenerCount() > 0)
                loop->requestFrame();
        });
    }
    loop->requestFrame();
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    detachAllListeners();
}

ListenerId EventDispatcher::addEventListener(std::string_view type, Listener listener,
                                             ListenerOptions options) {
    auto& slot = listeners_[std::string(type)];
    if (!slot)
        slot = std::make_shared<RecordList>();
    if (!options.key.empty()) {
        // On a match the new callable and its priority are discarded, and the caller gets the id
        // of the existing record.
        for (auto& record : *slot)
            if (!record->removed && record->phase == options.phase && record->key == options.key)
                return record->id;
    }
    // NOTE: copy-on-write; a dispatch running over the old list keeps seeing it unchanged.
    if (slot.use_count() > 1)
        slot = std::make_shared<RecordList>(*slot);
    auto record = std::make_shared<Record>(Record{nextListenerId++, std::string(type), std::move(listener),
                                                  options.priority, options.phase, options.key});
    // Higher priority first; equal priorities keep registration order.
    auto position = std::find_if(slot->begin(), slot->end(), [&](const std::shared_ptr<Record>& r) {
        // Strictly less, so a new record lands behind its equals: adding priority 3 to 5, 3, 0
        // gives 5, 3, 3, 0 with the new one third.
        return r->priority < options.priority;
    });
    slot->insert(position, record);
    if (options.key.owner)
        ownerRegistry[options.key.owner].emplace_back(this, record->id);
    if (type == Event::ENTER_FRAME) {
        // A dispatcher is listed once however many ENTER_FRAME listeners it has, so
        // enterFrameListenerCount() counts dispatchers.
        if (std::find(enterFrameDispatchers.begin(), enterFrameDispatchers.end(), this) ==
            enterFrameDispatchers.end())
            enterFrameDispatchers.push_back(this);
        driveEnterFrame();
    }
    return record->id;
}

// The caller must pass a shared_ptr that does not live inside the list, because the erase below
// shifts and destroys the list's own elements while still comparing against it.
void EventDispatcher::eraseRecord(const std::shared_ptr<Record>& record) {
    record->removed = true;  // skipped by dispatches holding an older list
    auto it = listeners_.find(record->type);
    if (it == listeners_.end())
        return;
    auto& slot = it->second;
    if (slot.use_count() > 1)
        slot = std::make_shared<RecordList>(*slot);
    slot->erase(std::remove(slot->begin(), slot->end(), record), slot->end());
    if (record->key.owner)
        forgetOwner(record->key.owner, this, record->id);
    // Empty lists are dropped at once, which also keeps enterFrameDispatchers limited to
    // dispatchers that still have an ENTER_FRAME record.
    if (slot->empty()) {
        bool enterFrame = it->first == Event::ENTER_FRAME;
        listeners_.erase(it);
        if (enterFrame)
            enterFrameDispatchers.erase(
                std::remove(enterFrameDispatchers.begin(), enterFrameDispatchers.end(), this),
                enterFrameDispatchers.end());
    }
}

void EventDispatcher::removeEventListener(ListenerId id) {
    for (auto& [type, slot] : listeners_) {
        for (auto& record : *slot) {
            if (record->id == id) {
                // A copy outside the list keeps the record alive through the erase. The return
                // right after matters too, since both loops may now run over erased storage.
                auto keep = record;
                eraseRecord(keep);
                return;
            }
        }
    }
}

void EventDispatcher::removeEventListener(std::string_view type, const ListenerKey& key,
                                          ListenerPhase phase) {
    auto it = listeners_.find(type);
    if (it == listeners_.end())
        return;
    for (auto& record : *it->second) {
        if (!record->removed && record->phase == phase && record->key == key) {
            auto keep = record;
            eraseRecord(keep);
            return;
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    // Records are collected first because eraseRecord changes the lists and removes map entries,
    // which would invalidate a direct loop.
    std::vector<std::shared_ptr<Record>> all;
    for (auto& [type, slot] : listeners_) all.insert(all.end(), slot->begin(), slot->end());
    for (auto& record : all) eraseRecord(record);
}

void EventDispatcher::removeEventListeners(const void* owner) {
    auto it = ownerRegistry.find(owner);
    if (it == ownerRegistry.end())
        return;
    // Taking the list out of the registry first means forgetOwner, reached through each removal,
    // finds no entry and cannot alter the vector being walked.
    auto registrations = std::move(it->second);
    ownerRegistry.erase(it);
    for (auto& [dispatcher, id] : registrations) dispatcher->removeEventListener(id);
}

// Covers both directions: listeners others placed on this object, then those registered elsewhere
// with this object as key owner. The destructor relies on it so that no raw pointer to this
// dispatcher stays in the registries.
void EventDispatcher::detachAllListeners() {
    removeAllEventListeners();
    removeEventListeners(this);
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second->empty();
}

bool EventDispatcher::willTrigger(std::string_view type) const {
    // Looks at listeners of either phase and does not consider whether the event would bubble.
    for (const EventDispatcher* node = this; node; node = node->eventParent())
        if (node->hasEventListener(type))
            return true;
    return false;
}

void EventDispatcher::deliver(Event& event, EventPhase phase) {
    auto it = listeners_.find(event.type());
    if (it == listeners_.end())
        return;
    // Holding this reference raises the use count, which makes a listener that adds or removes
    // listeners work on a copy instead of the vector being iterated.
    std::shared_ptr<RecordList> snapshot = it->second;  // the list as it is now (see copy-on-write)
    event.currentTarget_ = this;
    event.phase_ = phase;
    ListenerPhase wanted =
        phase == EventPhase::Capturing ? ListenerPhase::Capture : ListenerPhase::TargetAndBubble;
    for (const auto& record : *snapshot) {
        if (record->removed || record->phase != wanted)
            continue;
        try {
            record->listener(event);
        } catch (const std::exception& e) {
            system::trace("event: listener of \"" + event.type() + "\" threw: " + e.what());
        } catch (...) {
            system::trace("event: listener of \"" + event.type() + "\" threw");
        }
        if (event.immediateStopped_)
            break;
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    // NOTE: the path is fixed before any listener runs; nodes destroyed meanwhile are
    // skipped (their weak references expire) and their memory outlives the dispatch.
    std::vector<WeakRef<EventDispatcher>> path;
    for (EventDispatcher* node = eventParent(); node; node = node->eventParent()) path.emplace_back(node);
    WeakRef<EventDispatcher> self(this);

    event.target_ = this;
    event.propagationStopped_ = event.immediateStopped_ = false;
    ++depth;
    if (dispatchObserver)
        dispatchObserver(event);
    // The path runs from parent to root, so capture walks it backwards: with two ancestors it
    // visits index 1 (the root), then index 0 (the parent). Each weak reference is resolved just
    // before delivery, as an earlier listener may have destroyed the node.
    for (std::size_t i = path.size(); i-- > 0 && !event.propagationStopped_;)
        if (EventDispatcher* node = path[i].get())
            node->deliver(event, EventPhase::Capturing);
    if (!event.propagationStopped_)
        if (EventDispatcher* target = self.get())
            target->deliver(event, EventPhase::AtTarget);
    if (event.bubbles_)
        for (std::size_t i = 0; i < path.size() && !event.propagationStopped_; ++i)
            if (EventDispatcher* node = path[i].get())
                node->deliver(event, EventPhase::Bubbling);
    --depth;
    // Only the per-node state is cleared; target_ stays set for the caller to read after the
    // dispatch.
    event.currentTarget_ = nullptr;
    event.phase_ = EventPhase::None;
    return !event.defaultPrevented_;
}

void EventDispatcher::setDispatchObserver(DispatchObserver observer) {
    dispatchObserver = std::move(observer);
}

int EventDispatcher::dispatchDepth() {
    return depth;
}

void EventDispatcher::broadcastEnterFrame() {
    // Once per loop frame, however many stages or clocks ask.
    if (Loop* loop = Loop::current(); loop && loop->inFrame()) {
        std::pair<std::uint64_t, std::uint64_t> frame{loop->id(), loop->frameCount()};
        if (frame == lastBroadcast)
            return;
        lastBroadcast = frame;
    }
    // A snapshot of weak references lets listeners destroy or register dispatchers during the
    // loop; one that starts listening now waits for the next broadcast.
    std::vector<WeakRef<EventDispatcher>> receivers(enterFrameDispatchers.begin(),
                                                    enterFrameDispatchers.end());
    Event event{std::string(Event::ENTER_FRAME)};
    ++depth;
    for (auto& ref : receivers) {
        EventDispatcher* receiver = ref.get();
        if (!receiver)
            continue;
        event.target_ = receiver;
        // One event object serves all receivers, so the stop flags are reset to keep one
        // receiver's stop from silencing the next.
        event.propagationStopped_ = event.immediateStopped_ = false;
        receiver->deliver(event, EventPhase::AtTarget);
    }
    --depth;
}

std::size_t EventDispatcher::enterFrameListenerCount() {
    return enterFrameDispatchers.size();
}

}  // namespace platform::display
