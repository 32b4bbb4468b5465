/*
 * Keeps the listeners an element has registered, on itself or on other nodes, and takes them down
 * when the element is destroyed. Requests pass through attachEvent and the lifecycle hooks to
 * listen, which refuses duplicates and records the listener. A target given by name can wait in
 * eventCases_ until the children exist; resolveEventCases then turns the waiting requests into
 * listeners and sets childrenCreated_. dropListeners runs after the destroy handlers and the
 * property cleanup, and empties both stores.
 */
#include "orvex/ui/elements/element/EventedSprite.h"

#include <algorithm>

#include "orvex/events/ElementEventType.h"
#include "orvex/ui/elements/element/Element.h"
#include "platform/system/Trace.h"

namespace orvex::ui::elements::element {

using events::ElementEventType;
using events::EventTarget;

EventedSprite::EventedSprite() {
    // First "elm6" handler of every element: later ones find their named targets in place.
    addEventListener(ElementEventType::AFTER_CREATE_CHILDREN, this, &EventedSprite::resolveEventCases);
    addEventListener(ElementEventType::DESTROY, this, &EventedSprite::dropListeners,
                     LISTENERS_DESTROY_PRIORITY);
}

void EventedSprite::onAddedToStage(const EventCallback& callback) {
    listen(this, ElementEventType::ADDED_TO_STAGE, callback);
}

void EventedSprite::onFormatTemplate(const EventCallback& callback) {
    listen(this, ElementEventType::FORMAT_TEMPLATE, callback);
}

void EventedSprite::onBeforCreateChildren(const EventCallback& callback) {
    listen(this, ElementEventType::BEFOR_CREATE_CHILDREN, callback);
}

void EventedSprite::onAfterCreateChildren(const EventCallback& callback) {
    listen(this, ElementEventType::AFTER_CREATE_CHILDREN, callback);
}

void EventedSprite::onDestroy(const EventCallback& callback) {
    // The counter serves as the priority: the first registration gets 0, the second 1, and so on.
    // All of them stay above the base handlers at -1 and -2, which therefore run afterwards.
    listen(this, ElementEventType::DESTROY, callback, destroyHandlers_++);
}

void EventedSprite::attachEvent(std::string_view type, const EventCallback& callback,
                                const EventTargetRef& target) {
    switch (target.kind()) {
        case EventTargetRef::Kind::Object:
            listen(target.object(), type, callback);
            return;
        case EventTargetRef::Kind::Invalid:
            platform::system::trace("Can't find event target \"" + target.description() + "\".");
            return;
        case EventTargetRef::Kind::Name:
            break;
    }
    // The element itself needs no lookup, so this target never waits for the children.
    if (target.name() == EventTarget::ANY) {
        listen(this, type, callback);
    } else if (childrenCreated_) {
        if (auto* node = resolve(target.name()))
            listen(node, type, callback);
    } else {
        if (!eventCases_)
            eventCases_ = std::make_unique<std::vector<events::EventCase>>();
        eventCases_->emplace_back(target.name(), std::string(type), callback);
    }
}

void EventedSprite::detachEvent(std::string_view type, const EventCallback& callback,
                                platform::display::EventDispatcher* target) {
    if (!target)
        target = this;
    auto key = callback.keyFor(this);
    // Matches are moved out of the list first, so destroy is called once listeners_ is consistent
    // again and no iterator into it is in use.
    std::vector<std::unique_ptr<events::EventListener>> removed;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        if ((*it)->isEqual(target, type, key)) {
            removed.push_back(std::move(*it));
            it = listeners_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& listener : removed) listener->destroy();
}

bool EventedSprite::isEventAttached(std::string_view type, const EventCallback& callback,
                                    platform::display::EventDispatcher* target) const {
    if (!target)
        target = const_cast<EventedSprite*>(this);
    auto key = callback.keyFor(this);
    // Looks at registered listeners; a request still waiting in eventCases_ does not count as
    // attached.
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const auto& listener) { return listener->isEqual(target, type, key); });
}

// The reserved words are tested before the search, so a descendant that carries one of them as its
// name is not found here. The result can be null, for instance for the stage while the element has
// not joined one.
platform::display::EventDispatcher* EventedSprite::resolve(const std::string& name) const {
    if (name == EventTarget::ANY)
        return const_cast<EventedSprite*>(this);
    if (name == EventTarget::STAGE)
        return stageReference();
    if (name == EventTarget::PARENT)
        return parent();
    return findChildDeeply(name);
}

void EventedSprite::listen(platform::display::EventDispatcher* node, std::string_view type,
                           const EventCallback& callback, int priority) {
    if (!node || !callback)
        return;
    // Node, type and callback key identify a listener; the priority does not. Attaching the same
    // callback again therefore keeps the first listener with its original priority.
    auto key = callback.keyFor(this);
    for (const auto& listener : listeners_)
        if (listener->isEqual(node, type, key))
            return;
    listeners_.push_back(
        std::make_unique<events::EventListener>(node, std::string(type), callback, this, priority));
}

void EventedSprite::resolveEventCases(events::OVEvent&) {
    if (eventCases_) {
        // The requests are taken out and the member reset before the loop, so they are handled
        // once even if the event arrives again.
        auto cases = std::move(*eventCases_);
        eventCases_.reset();
        for (auto& request : cases) {
            if (auto* node = resolve(request.name))
                listen(node, request.eventType, request.callback);
            request.destroy();
        }
    }
    childrenCreated_ = true;
}

void EventedSprite::dropListeners(platform::display::Event&) {
    // The member is emptied before the first destroy call, so nothing reached from there sees a
    // half-removed list.
    auto listeners = std::move(listeners_);
    listeners_.clear();
    for (auto& listener : listeners) listener->destroy();
    if (eventCases_) {
        for (auto& request : *eventCases_) request.destroy();
        eventCases_.reset();
    }
}

}  // namespace orvex::ui::elements::element
