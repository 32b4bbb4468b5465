#pragma once
// The application window with its Stage and Renderer, driving the loop.
//
//   Modes ........ full-screen on the desktop (default), windowed 1280x720
//                  (ORBILO_WINDOWED=1 or windowed = yes in orbilo.conf: system/Settings.h),
//                  or headless (ORBILO_HEADLESS=1, or the
//                  Headless option): no window, software rendering into an
//                  off-screen target of a settable size.
//   Full screen .. the window covers its display by itself (borderless, at the
//                  display's origin and size), then asks the desktop for the
//                  full-screen state: it covers the screen with a window manager
//                  and without one (a bare X server). The stage follows the
//                  drawable size whenever it changes (a window manager that
//                  resizes or refuses, a display that changes).
//   Platform ..... Escape leaves full-screen; closing the window quits the loop;
//                  the display is kept awake; the pointer is captured while a
//                  button is held; touch arrives as pointer input.
//   Frames ....... the stage's input and ENTER_FRAME in the loop's Update
//                  stage, the render (only when something changed) in its Render stage.

#include <memory>
#include <string>

#include "platform/Result.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/render/Renderer.h"

namespace platform::window {

enum class WindowMode { Fullscreen, Windowed, Headless };

struct WindowOptions {
    WindowMode mode = WindowMode::Fullscreen;
    int width = 1280;  // windowed and headless size (window points; pixels when headless)
    int height = 720;
    std::string title = "Orbilo";
    double headlessDpi = 96;  // the dpi a headless stage reports

    // Fullscreen, or Windowed by the windowed setting, or Headless with ORBILO_HEADLESS=1.
    static WindowOptions fromSettings();
};

class Window {
public:
    // Opens the window (or the headless target) and hooks it into the loop.
    // Fails with a clear error when no display or renderer is available.
    static Result<std::unique_ptr<Window>> create(Loop& loop, const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The most recently created window still open, or nullptr.
    static Window* current();

    display::Stage& stage();
    render::Renderer& renderer();
    Loop& loop();

    WindowMode mode() const;
    bool headless() const;
    // Window size in points (headless: pixels).
    int width() const;
    int height() const;
    // Drawable size in pixels (larger than width()/height() on HiDPI screens).
    int drawableWidth() const;
    int drawableHeight() const;
    double contentScale() const;
    double dpi() const;

    // Windowed/headless: the new size (headless dispatches the stage's resize at once).
    void setSize(int width, int height);
    bool fullscreen() const;
    void setFullscreen(bool fullscreen);
    void setKeepAwake(bool keepAwake);
    bool keepAwake() const;
    void setTitle(const std::string& title);

    // Renders now if something changed (also done every frame).
    bool renderNow(render::RenderMode mode = render::RenderMode::IfChanged);

private:
    Window();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::window
