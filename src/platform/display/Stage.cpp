/*
 * Turns injected input into events on the display tree and does the stage's share of a frame. A
 * pointer move is parked in the pending fields until a frame, press, release, wheel or leave
 * flushes it; the flush hit-tests, refreshes hover and then dispatches. Key and text input skip
 * that queue and go straight to the focus or the stage. Handlers run synchronously and may change
 * the tree or inject more input, so state is updated before dispatch and targets are held through
 * weak references.
 */
#include "platform/display/Stage.h"

#include <algorithm>

#include "platform/display/FocusEvent.h"
#include "platform/display/ResizeEvent.h"
#include "platform/display/TextEditingEvent.h"
#include "platform/display/TextInputEvent.h"
#include "platform/loop/Loop.h"

namespace platform::display {

namespace {

// Primary gives 1, Middle 2 and Secondary 4. None is -1, which can't be a shift count, so it maps
// to no bit.
unsigned buttonBit(PointerButton button) {
    return button == PointerButton::None ? 0u : 1u << unsigned(button);
}

// The object and its ancestors, innermost first.
std::vector<WeakRef<DisplayObject>> chainOf(DisplayObject* object) {
    // Weak references, because the handlers run while the chain is walked may destroy nodes
    // further along.
    std::vector<WeakRef<DisplayObject>> chain;
    for (DisplayObject* node = object; node; node = node->parent()) chain.emplace_back(node);
    return chain;
}

bool chainHas(const std::vector<WeakRef<DisplayObject>>& chain, const DisplayObject* object) {
    return std::any_of(chain.begin(), chain.end(),
                       [&](const WeakRef<DisplayObject>& r) { return r.get() == object; });
}

}  // namespace

Stage::Stage(Loop* loop) : loop_(loop ? loop : Loop::current()) {
    isStage_ = true;
    setName("stage");
    if (loop_) {
        // The id is kept beside the pointer so that later calls can ask whether the loop still
        // exists before using it.
        loopId_ = loop_->id();
        frameCallback_ = loop_->addFrameCallback([this] { processFrame(); }, FrameStage::Update);
    }
    videoPlane_.setChangeListener([this] { requestRedraw(); });
}

Stage::~Stage() {
    // NOTE: children are destroyed while the stage is still whole; their onDestroy may ask for it.
    for (std::size_t i = 0; i < children().size(); ++i) children()[i]->destroyTree();
    if (loop_ && Loop::exists(loopId_))
        loop_->removeFrameCallback(frameCallback_);
    // videoPlane_ outlives this body as a member; without its listener, a late change can't call
    // back into the stage.
    videoPlane_.setChangeListener(nullptr);
}

void Stage::setSize(int width, int height, double contentScale) {
    if (width == width_ && height == height_ && contentScale == contentScale_)
        return;
    // Stored before the dispatch, so resize handlers read the new size from the stage too.
    width_ = width;
    height_ = height;
    contentScale_ = contentScale;
    requestRedraw();
    ResizeEvent event(width, height, contentScale);
    dispatchEvent(event);
}

// An object that was focused but has since left this stage counts as no focus.
DisplayObject* Stage::focus() const {
    DisplayObject* f = focus_.get();
    return f && f->stage() == this ? f : nullptr;
}

// The stage itself, a destroyed object and one on another stage all mean "no focus", which sends
// keys to the stage.
void Stage::setFocus(DisplayObject* object) {
    if (object == this || (object && (object->destroyed() || object->stage() != this)))
        object = nullptr;
    DisplayObject* old = focus();
    if (old == object)
        return;
    // Set before the events, so focus() already gives the new object inside a focus-out handler.
    focus_ = object;
    WeakRef<DisplayObject> next(object);
    if (old) {
        FocusEvent out(std::string(FocusEvent::FOCUS_OUT), object);
        old->dispatchEvent(out);
    }
    // A focus-out handler may have moved the focus elsewhere or destroyed the new focus.
    if (DisplayObject* n = next.get(); n && focus_.get() == n) {
        FocusEvent in(std::string(FocusEvent::FOCUS_IN), old);
        n->dispatchEvent(in);
    }
}

// Calls the host even when input is already active, so a repeated call can pass on a new area.
void Stage::startTextInput(const Rect& area) {
    textInputActive_ = true;
    if (host_)
        host_->setTextInput(true, area);
}

void Stage::stopTextInput() {
    if (!textInputActive_)
        return;
    textInputActive_ = false;
    if (host_)
        host_->setTextInput(false, {});
}

DisplayObject* Stage::pointerTargetAt(double x, double y) {
    // Children are tested in the space inside the stage's own transform, so that transform is
    // undone first.
    Point local = localTransform().inverted().apply(Point{x, y});
    const auto& kids = children();
    // Last child first, and the first hit wins. Testing before decrementing keeps the unsigned
    // index from wrapping when there are no children.
    for (std::size_t i = kids.size(); i-- > 0;)
        if (DisplayObject* target = kids[i]->hitTarget(local))
            return target;
    return this;
}

DisplayObject* Stage::hoveredObject() const {
    return hovered_.get();
}

void Stage::dispatchPointer(std::string_view type, DisplayObject* target, PointerButton button, bool isTouch,
                            double wheelX, double wheelY, DisplayObject* related, bool bubbles) {
    if (!target)
        return;
    PointerEvent event{std::string(type), bubbles};
    event.stageX = pointer_.x;
    event.stageY = pointer_.y;
    // Worked out per target, since one hover change sends the same stage point to objects with
    // different local spaces.
    Point local = target->globalToLocal(pointer_);
    event.localX = local.x;
    event.localY = local.y;
    event.button = button;
    event.buttonsDown = buttonsDown_;
    event.wheelDeltaX = wheelX;
    event.wheelDeltaY = wheelY;
    event.isTouch = isTouch;
    event.modifiers = pointerModifiers_;
    event.relatedObject = related;
    target->dispatchEvent(event);
}

// Sends out, roll-outs from the innermost node, roll-ins from the outermost, then over. Ancestors
// in both chains get no roll event: going from button a to button b in one panel, a rolls out and
// b rolls in, while panel and stage hear nothing. A null target has an empty chain, so the whole
// old chain rolls out.
void Stage::updateHover(DisplayObject* target, bool isTouch) {
    DisplayObject* old = hovered_.get();
    if (old && old->stage() != this)
        old = nullptr;
    if (old == target)
        return;
    // Updated before any dispatch, so a handler that triggers another hover change starts from the
    // new object.
    hovered_ = target;
    WeakRef<DisplayObject> oldRef(old), newRef(target);
    auto oldChain = chainOf(old);
    auto newChain = chainOf(target);
    if (old)
        dispatchPointer(PointerEvent::POINTER_OUT, old, PointerButton::None, isTouch, 0, 0, target);
    for (auto& ref : oldChain)
        if (DisplayObject* node = ref.get(); node && !chainHas(newChain, node))
            dispatchPointer(PointerEvent::ROLL_OUT, node, PointerButton::None, isTouch, 0, 0, target, false);
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (DisplayObject* node = it->get(); node && !chainHas(oldChain, node))
            dispatchPointer(PointerEvent::ROLL_OVER, node, PointerButton::None, isTouch, 0, 0, oldRef.get(),
                            false);
    if (DisplayObject* now = newRef.get())
        dispatchPointer(PointerEvent::POINTER_OVER, now, PointerButton::None, isTouch, 0, 0, oldRef.get());
}

void Stage::injectPointerMove(double x, double y, bool isTouch, unsigned modifiers) {
    // Overwrites any parked move: three moves before a frame yield one POINTER_MOVE at the third
    // position.
    pointer_ = {x, y};
    pointerInside_ = true;
    pendingMove_ = true;
    pendingMoveTouch_ = isTouch;
    pendingMoveModifiers_ = modifiers;
    if (loop_ && Loop::exists(loopId_))
        loop_->requestFrame();
}

void Stage::flushPointerMove() {
    if (!pendingMove_)
        return;
    // Both flags drop before dispatch: a nested flush finds nothing to repeat, and a redraw
    // requested by a handler marks hover dirty again for processFrame().
    pendingMove_ = false;
    hoverDirty_ = false;
    pointerModifiers_ = pendingMoveModifiers_;
    DisplayObject* target = pointerTargetAt(pointer_.x, pointer_.y);
    WeakRef<DisplayObject> ref(target);
    updateHover(target, pendingMoveTouch_);
    if (DisplayObject* t = ref.get())
        dispatchPointer(PointerEvent::POINTER_MOVE, t, PointerButton::None, pendingMoveTouch_);
}

void Stage::movePointerTo(double x, double y, bool isTouch, unsigned modifiers) {
    // A press at the spot where the pointer already rests, with nothing parked, sends no extra
    // POINTER_MOVE.
    if (pendingMove_ || !pointerInside_ || pointer_ != Point{x, y}) {
        pointer_ = {x, y};
        pointerInside_ = true;
        pendingMove_ = true;
        pendingMoveTouch_ = isTouch;
        pendingMoveModifiers_ = modifiers;
    }
    flushPointerMove();
    // Needed when nothing was flushed; otherwise the coming event would carry the modifiers of an
    // earlier input.
    pointerModifiers_ = modifiers;
}

void Stage::injectPointerDown(double x, double y, PointerButton button, bool isTouch, unsigned modifiers) {
    movePointerTo(x, y, isTouch, modifiers);
    // Hit-tested again, because move and hover handlers may have changed the tree.
    DisplayObject* target = pointerTargetAt(x, y);
    WeakRef<DisplayObject> ref(target);
    // Capture starts with the first button held and ends when the last is released, so a second
    // button doesn't request it again.
    if (buttonsDown_ == 0 && host_)
        host_->setPointerCapture(true);
    buttonsDown_ |= buttonBit(button);
    if (button == PointerButton::Primary) {
        pressed_ = target;
        DisplayObject* focusable = nullptr;
        // Stops below the stage; when no node on the way is focusable, the null result clears the
        // focus. This runs before POINTER_DOWN, whose handlers can therefore still move the focus.
        for (DisplayObject* node = target; node && node != this; node = node->parent())
            if (node->focusable()) {
                focusable = node;
                break;
            }
        setFocus(focusable);
    }
    if (DisplayObject* t = ref.get())
        dispatchPointer(PointerEvent::POINTER_DOWN, t, button, isTouch);
}

void Stage::injectPointerUp(double x, double y, PointerButton button, bool isTouch, unsigned modifiers) {
    movePointerTo(x, y, isTouch, modifiers);
    DisplayObject* target = pointerTargetAt(x, y);
    WeakRef<DisplayObject> ref(target);
    // Cleared before dispatch, so POINTER_UP reports just the buttons still held, whereas
    // POINTER_DOWN includes its own.
    buttonsDown_ &= ~buttonBit(button);
    if (buttonsDown_ == 0 && host_)
        host_->setPointerCapture(false);
    dispatchPointer(PointerEvent::POINTER_UP, target, button, isTouch);
    if (button == PointerButton::Primary) {
        DisplayObject* pressed = pressed_.get();
        // Forgotten before CLICK or RELEASE_OUTSIDE goes out, so a handler may inject a new press.
        // An object destroyed or taken off the stage since the press gets neither event.
        pressed_.reset();
        if (pressed && pressed->stage() == this) {
            DisplayObject* now = ref.get();
            if (pressed == now)
                dispatchPointer(PointerEvent::CLICK, now, button, isTouch);
            else
                dispatchPointer(PointerEvent::RELEASE_OUTSIDE, pressed, button, isTouch);
        }
    }
    // A finger lifted is no longer over anything.
    if (isTouch && buttonsDown_ == 0)
        injectPointerLeave();
}

void Stage::injectWheel(double x, double y, double deltaX, double deltaY, unsigned modifiers) {
    movePointerTo(x, y, false, modifiers);
    dispatchPointer(PointerEvent::WHEEL, pointerTargetAt(x, y), PointerButton::None, false, deltaX, deltaY);
}

void Stage::injectPointerLeave() {
    // Delivers a parked move first; left pending, it would bring hover back on the next frame.
    flushPointerMove();
    pointerInside_ = false;
    updateHover(nullptr, false);
}

// Doesn't flush a parked move, so a key can be delivered ahead of a pointer move injected before
// it.
void Stage::injectKeyDown(KeyCode key, unsigned modifiers, bool repeat) {
    DisplayObject* target = focus();
    KeyboardEvent event(std::string(KeyboardEvent::KEY_DOWN), key, modifiers, repeat);
    (target ? target : this)->dispatchEvent(event);
}

void Stage::injectKeyUp(KeyCode key, unsigned modifiers) {
    DisplayObject* target = focus();
    KeyboardEvent event(std::string(KeyboardEvent::KEY_UP), key, modifiers, false);
    (target ? target : this)->dispatchEvent(event);
}

void Stage::injectTextInput(const std::string& utf8) {
    DisplayObject* target = focus();
    TextInputEvent event(utf8);
    (target ? target : this)->dispatchEvent(event);
}

void Stage::injectTextEditing(const std::string& utf8, int start, int length) {
    DisplayObject* target = focus();
    TextEditingEvent event(utf8, start, length);
    (target ? target : this)->dispatchEvent(event);
}

// The release hit-tests afresh: if a press handler moves the object away from the point, it gets
// RELEASE_OUTSIDE instead of CLICK.
void Stage::injectClick(double x, double y, unsigned modifiers) {
    injectPointerDown(x, y, PointerButton::Primary, false, modifiers);
    injectPointerUp(x, y, PointerButton::Primary, false, modifiers);
}

void Stage::processFrame() {
    flushPointerMove();
    // The tree changed under a resting pointer: over/out follow.
    if (hoverDirty_ && pointerInside_) {
        hoverDirty_ = false;
        // Hover changes here without a POINTER_MOVE, since the pointer itself hasn't moved.
        updateHover(pointerTargetAt(pointer_.x, pointer_.y), false);
    }
    EventDispatcher::broadcastEnterFrame();
}

// Sets two flags with separate lives: needsRedraw_ stays until markRedrawn(), while hoverDirty_ is
// used up by the next hover refresh.
void Stage::requestRedraw() {
    needsRedraw_ = true;
    hoverDirty_ = true;
    if (loop_ && Loop::exists(loopId_))
        loop_->requestFrame();
}

}  // namespace platform::display
