#pragma once
// Level 4 of the element chain: handlers attached by the element, and the
// lifecycle hooks.
//
//   attachEvent (type, callback, target = "*")
//     target an event source ..... listens on it
//     "*" ........................ on this element (hears its descendants' bubbling events)
//     "s" / "p" / a name ......... the stage / the parent / the first descendant of that
//                                  name (depth first); before the children exist the
//                                  request waits and is resolved when "elm6" begins,
//                                  in the order asked; what resolves to nothing is
//                                  dropped silently
//     anything else .............. the trace "Can't find event target "..."."
//   detachEvent / isEventAttached take the resolved node (default: this element).
//
//   onAddedToStage "elm1", onFormatTemplate "elm2", onBeforCreateChildren "elm5",
//   onAfterCreateChildren "elm6": base levels register first, so run first.
//   onDestroy "elm9": each registration ranks above the earlier ones, so destroy
//   handlers run most derived first; then the properties are dropped, then every
//   listener this element attached anywhere is unregistered.
//
// A callback is an (owner, member function) pair or a lambda (see EventCallback);
// attaching the same callback to the same type on the same node twice keeps one.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvex/events/EventCallback.h"
#include "orvex/events/EventCase.h"
#include "orvex/events/EventListener.h"
#include "orvex/events/EventTarget.h"
#include "orvex/events/EventTargetRef.h"
#include "orvex/ui/elements/element/ElementedSprite.h"

namespace orvex::ui::elements::element {

class EventedSprite : public ElementedSprite {
public:
    using EventCallback = events::EventCallback;
    using EventTargetRef = events::EventTargetRef;

    void onAddedToStage(const EventCallback& callback);
    void onFormatTemplate(const EventCallback& callback);
    void onBeforCreateChildren(const EventCallback& callback);
    void onAfterCreateChildren(const EventCallback& callback);
    void onDestroy(const EventCallback& callback);
    template <class Owner, class E>
    void onAddedToStage(Owner* owner, void (Owner::*method)(E&)) {
        onAddedToStage(EventCallback(owner, method));
    }
    template <class Owner, class E>
    void onFormatTemplate(Owner* owner, void (Owner::*method)(E&)) {
        onFormatTemplate(EventCallback(owner, method));
    }
    template <class Owner, class E>
    void onBeforCreateChildren(Owner* owner, void (Owner::*method)(E&)) {
        onBeforCreateChildren(EventCallback(owner, method));
    }
    template <class Owner, class E>
    void onAfterCreateChildren(Owner* owner, void (Owner::*method)(E&)) {
        onAfterCreateChildren(EventCallback(owner, method));
    }
    template <class Owner, class E>
    void onDestroy(Owner* owner, void (Owner::*method)(E&)) {
        onDestroy(EventCallback(owner, method));
    }

    void attachEvent(std::string_view type, const EventCallback& callback,
                     const EventTargetRef& target = EventTargetRef());
    template <class Owner, class E>
    void attachEvent(std::string_view type, Owner* owner, void (Owner::*method)(E&),
                     const EventTargetRef& target = EventTargetRef()) {
        attachEvent(type, EventCallback(owner, method), target);
    }

    void detachEvent(std::string_view type, const EventCallback& callback,
                     platform::display::EventDispatcher* target = nullptr);
    template <class Owner, class E>
    void detachEvent(std::string_view type, Owner* owner, void (Owner::*method)(E&),
                     platform::display::EventDispatcher* target = nullptr) {
        detachEvent(type, EventCallback(owner, method), target);
    }

    bool isEventAttached(std::string_view type, const EventCallback& callback,
                         platform::display::EventDispatcher* target = nullptr) const;
    template <class Owner, class E>
    bool isEventAttached(std::string_view type, Owner* owner, void (Owner::*method)(E&),
                         platform::display::EventDispatcher* target = nullptr) const {
        return isEventAttached(type, EventCallback(owner, method), target);
    }

    // True once this element's own "elm6" handler ran: names resolve at once from then on.
    bool childrenCreated() const { return childrenCreated_; }

protected:
    EventedSprite();

    using StagedSprite::onDestroy;

private:
    // The node a text target names now (null when none).
    platform::display::EventDispatcher* resolve(const std::string& name) const;
    void listen(platform::display::EventDispatcher* node, std::string_view type,
                const EventCallback& callback, int priority = 0);
    void resolveEventCases(events::OVEvent& event);
    void dropListeners(platform::display::Event& event);

    std::vector<std::unique_ptr<events::EventListener>> listeners_;
    std::unique_ptr<std::vector<events::EventCase>> eventCases_;
    bool childrenCreated_ = false;
    int destroyHandlers_ = 0;
};

}  // namespace orvex::ui::elements::element
