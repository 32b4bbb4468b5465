#pragma once
// The root of the display tree: the window's content.
//
//   Size ......... stageWidth/stageHeight in drawable pixels (stage coordinates
//                  are pixels, anchored top-left, unscaled); contentScale is
//                  drawable pixels per window point (HiDPI); dpi of the screen.
//   Frames ....... each loop frame: merged pointer move, then ENTER_FRAME to every
//                  listener, then (by the window) a render if anything changed.
//   Input ........ inject*() feed platform or synthetic input (the window, tests
//                  and the automation driver use the same calls). Pointer moves
//                  are merged and delivered once per frame (or before the next
//                  press, release or wheel); everything else is dispatched at once.
//   Focus ........ key and text events go to focus() (the stage when none) and
//                  bubble; a press moves focus to the nearest focusable ancestor
//                  of the target, or clears it.
//   Video ........ videoPlane() is drawn beneath the tree.

#include <cstdint>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/PointerEvent.h"
#include "platform/display/StageHost.h"
#include "platform/display/VideoPlane.h"

namespace platform {
class Loop;
}

namespace platform::display {

class Stage : public Container {
public:
    // Frames come from `loop` (default: Loop::current(); a stage without a loop
    // still dispatches injected input, and its moves wait for processFrame()).
    explicit Stage(Loop* loop = nullptr);
    ~Stage() override;

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    double contentScale() const { return contentScale_; }
    double dpi() const { return dpi_; }
    // Dispatches ResizeEvent::RESIZE when the size or scale changes.
    void setSize(int width, int height, double contentScale = 1.0);
    void setDpi(double dpi) { dpi_ = dpi; }

    // nullptr: the stage itself receives keys. Dispatches focus-out/focus-in.
    DisplayObject* focus() const;
    void setFocus(DisplayObject* object);

    // Text input while an editable field has focus: `area` in stage pixels.
    void startTextInput(const Rect& area);
    void stopTextInput();
    bool textInputActive() const { return textInputActive_; }

    VideoPlane& videoPlane() { return videoPlane_; }
    const VideoPlane& videoPlane() const { return videoPlane_; }

    // Input, in stage pixels. `isTouch` marks input that came from a touch screen;
    // `modifiers` (KeyModifier bits) are the keys held with it, copied to every
    // pointer event the input causes (a merged move: those of the last move).
    void injectPointerMove(double x, double y, bool isTouch = false, unsigned modifiers = 0);
    void injectPointerDown(double x, double y, PointerButton button = PointerButton::Primary,
                           bool isTouch = false, unsigned modifiers = 0);
    void injectPointerUp(double x, double y, PointerButton button = PointerButton::Primary,
                         bool isTouch = false, unsigned modifiers = 0);
    void injectWheel(double x, double y, double deltaX, double deltaY, unsigned modifiers = 0);
    // The pointer left the window: the hovered object gets its out/roll-out.
    void injectPointerLeave();
    void injectKeyDown(KeyCode key, unsigned modifiers = 0, bool repeat = false);
    void injectKeyUp(KeyCode key, unsigned modifiers = 0);
    void injectTextInput(const std::string& utf8);
    void injectTextEditing(const std::string& utf8, int start, int length);
    // press + release at one point.
    void injectClick(double x, double y, unsigned modifiers = 0);

    // Delivers the merged move now (also done at every frame).
    void flushPointerMove();
    // One frame's input and notifications: merged move, hover refresh, ENTER_FRAME.
    void processFrame();

    // The pointer target at a stage point; the stage itself when nothing is hit.
    DisplayObject* pointerTargetAt(double x, double y);
    Point pointerPosition() const { return pointer_; }
    unsigned buttonsDown() const { return buttonsDown_; }
    DisplayObject* hoveredObject() const;

    // Something on the stage changed since the last render.
    bool needsRedraw() const { return needsRedraw_; }
    void markRedrawn() { needsRedraw_ = false; }
    // Marks the stage for redraw and asks the loop for a frame.
    void requestRedraw();

    void setHost(StageHost* host) { host_ = host; }
    Loop* loop() const { return loop_; }

    // Frame callback id on the loop (0 without a loop).
    std::uint64_t frameCallbackId() const { return frameCallback_; }

private:
    void dispatchPointer(std::string_view type, DisplayObject* target, PointerButton button, bool isTouch,
                         double wheelX = 0, double wheelY = 0, DisplayObject* related = nullptr,
                         bool bubbles = true);
    void updateHover(DisplayObject* target, bool isTouch);
    void movePointerTo(double x, double y, bool isTouch, unsigned modifiers);

    Loop* loop_ = nullptr;
    std::uint64_t loopId_ = 0;
    std::uint64_t frameCallback_ = 0;
    StageHost* host_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    double contentScale_ = 1.0;
    double dpi_ = 96.0;
    bool needsRedraw_ = true;
    bool textInputActive_ = false;
    VideoPlane videoPlane_;

    Point pointer_;
    bool pointerInside_ = false;
    bool pendingMove_ = false;
    bool pendingMoveTouch_ = false;
    unsigned pendingMoveModifiers_ = 0;
    unsigned pointerModifiers_ = 0;  // those of the input being dispatched
    bool hoverDirty_ = false;
    unsigned buttonsDown_ = 0;
    WeakRef<DisplayObject> hovered_;
    WeakRef<DisplayObject> pressed_;
    WeakRef<DisplayObject> focus_;
};

}  // namespace platform::display
