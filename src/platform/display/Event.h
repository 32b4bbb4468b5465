#pragma once
// The base of every event: the platform's own (pointer, keyboard, focus, text,
// resize, frame, tree changes) and the framework's, all dispatched by
// EventDispatcher::dispatchEvent.

#include <string>
#include <string_view>

namespace platform::display {

class EventDispatcher;
class DisplayObject;

enum class EventPhase { None, Capturing, AtTarget, Bubbling };

class Event {
public:
    // Tree and frame notifications of the platform.
    static constexpr std::string_view ENTER_FRAME = "enterFrame";  // broadcast once per frame, no path
    static constexpr std::string_view ADDED = "added";             // bubbles; target joined a parent
    static constexpr std::string_view REMOVED = "removed";         // bubbles; target leaves its parent
    static constexpr std::string_view ADDED_TO_STAGE =
        "addedToStage";  // each node of a subtree joining a stage
    static constexpr std::string_view REMOVED_FROM_STAGE =
        "removedFromStage";  // each node of a subtree leaving

    explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool is(std::string_view type) const { return type_ == type; }

    // Set by the dispatcher: the node the event was dispatched on.
    EventDispatcher* target() const { return target_; }
    // Set by the dispatcher: the node whose listeners run now.
    EventDispatcher* currentTarget() const { return currentTarget_; }
    // target() / currentTarget() as display objects, or nullptr when they are not.
    DisplayObject* targetObject() const;
    DisplayObject* currentTargetObject() const;
    EventPhase phase() const { return phase_; }

    // The current node's remaining listeners still run; no further node is visited.
    void stopPropagation() { propagationStopped_ = true; }
    // No further listener runs, not even on the current node.
    void stopImmediatePropagation() { propagationStopped_ = immediateStopped_ = true; }
    bool propagationStopped() const { return propagationStopped_; }
    bool immediatePropagationStopped() const { return immediateStopped_; }

    // A listener asks the platform to skip its own default handling (e.g. of a key).
    void preventDefault() { defaultPrevented_ = true; }
    bool defaultPrevented() const { return defaultPrevented_; }

private:
    friend class EventDispatcher;

    std::string type_;
    bool bubbles_ = false;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    EventPhase phase_ = EventPhase::None;
    bool propagationStopped_ = false;
    bool immediateStopped_ = false;
    bool defaultPrevented_ = false;
};

}  // namespace platform::display
