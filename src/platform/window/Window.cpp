/*
 * Opens an SDL window, or a headless pixel surface, and ties it to a stage, a renderer and the
 * event loop. SDL events reach a handler through the loop backend; the handler turns them into
 * stage input, size changes or redraws, and a frame callback has the renderer draw the stage.
 * Pointer positions and sizes come from SDL in window points, while the stage works in output
 * pixels, so a content scale converts between the two. Creation builds window, renderer, backend
 * and stage in that order, and teardown depends on undoing them in a fixed order too. Headless
 * mode makes no SDL calls here and has no backend of its own.
 */
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/display/StageHost.h"
#include "platform/system/Settings.h"
#include "platform/system/Trace.h"
#include "platform/window/SdlLoopBackend.h"

namespace platform::window {

namespace {

// Windows in the order they were created, with the newest at the back. The pointers do not own
// anything: a window adds itself at the end of a successful create and leaves in its destructor.
std::vector<Window*>& openWindows() {
    static std::vector<Window*> windows;
    return windows;
}

// Unset, empty and exactly "0" count as off. Anything else is on, so "false" or "00" also switches
// the flag on.
bool envFlag(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::strcmp(value, "0") != 0;
}

// The KMOD masks cover the left and right keys together, so either Shift gives the same bit.
// Several held keys combine: Ctrl with Shift yields ModCtrl | ModShift.
unsigned modifiersOf(Uint16 mod) {
    unsigned m = 0;
    if (mod & KMOD_SHIFT)
        m |= display::ModShift;
    if (mod & KMOD_CTRL)
        m |= display::ModCtrl;
    if (mod & KMOD_ALT)
        m |= display::ModAlt;
    if (mod & KMOD_GUI)
        m |= display::ModMeta;
    return m;
}

// Extra buttons, such as the side ones, map to None, which the event handler takes as a sign to
// drop the press or release.
display::PointerButton buttonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return display::PointerButton::Primary;
        case SDL_BUTTON_MIDDLE:
            return display::PointerButton::Middle;
        case SDL_BUTTON_RIGHT:
            return display::PointerButton::Secondary;
        default:
            return display::PointerButton::None;
    }
}

}  // namespace

// The headless variable is tested first and so wins over the windowed setting. With neither on,
// the mode keeps the default that WindowOptions gives it.
WindowOptions WindowOptions::fromSettings() {
    WindowOptions options;
    if (envFlag("ORBILO_HEADLESS"))
        options.mode = WindowMode::Headless;
    else if (system::settingOn(system::Setting::Windowed))
        options.mode = WindowMode::Windowed;
    return options;
}

// The window's state, and the host through which the stage asks for pointer capture and text
// input. A null `window` marks headless operation, so code that touches SDL's window must check it
// or be reachable only when one exists.
struct Window::Impl : display::StageHost {
    Window* self = nullptr;
    Loop* loop = nullptr;
    WindowMode mode = WindowMode::Headless;
    SDL_Window* window = nullptr;
    // Set only once SDL's video subsystem has started, so teardown and the screen saver calls
    // leave SDL alone in headless mode or after a failed start.
    bool videoInitialised = false;
    std::unique_ptr<render::Renderer> renderer;
    std::unique_ptr<display::Stage> stage;
    std::unique_ptr<SdlLoopBackend> backend;
    std::uint64_t renderCallback = 0;
    int width = 0, height = 0;  // window points (headless: pixels)
    int windowedWidth = 1280, windowedHeight = 720;
    double dpi = 96;
    bool keepAwake = true;
    // What was asked for, as opposed to the state SDL reports; display changes consult it to
    // decide whether the window should cover its display again.
    bool fullscreenWanted = false;

    ~Impl() override {
        // The frame callback holds raw pointers to the stage and renderer, so it has to go before
        // either is destroyed. The loop's backend is cleared only if it is still this one, because
        // a window created later may have installed its own.
        if (loop) {
            loop->removeFrameCallback(renderCallback);
            if (backend && loop->backend() == backend.get())
                loop->setBackend(nullptr);
        }
        // The stage's objects may hold textures of the renderer: the tree goes first.
        stage.reset();
        // The renderer draws into the SDL window, so it is released before the window is
        // destroyed, and the video subsystem is shut down last.
        renderer.reset();
        backend.reset();
        if (window)
            SDL_DestroyWindow(window);
        if (videoInitialised) {
            SDL_EnableScreenSaver();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // Capture keeps motion and button releases coming while a drag is outside the window.
    // Headless, the request is ignored.
    void setPointerCapture(bool captured) override {
        if (window)
            SDL_CaptureMouse(captured ? SDL_TRUE : SDL_FALSE);
    }

    void setTextInput(bool active, const display::Rect& area) override {
        if (!window)
            return;
        if (active) {
            double scale = stage ? stage->contentScale() : 1.0;
            // The area arrives in stage pixels, but SDL places the input method's popup in window
            // points. At scale 2, an x of 300 becomes 150.
            SDL_Rect rect{int(area.x / scale), int(area.y / scale), int(area.width / scale),
                          int(area.height / scale)};
            SDL_SetTextInputRect(&rect);
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }

    double contentScale() const { return stage ? stage->contentScale() : 1.0; }

    // Reads sizes back from SDL and the renderer instead of trusting an event's numbers, so it can
    // be called after any change. It needs both the renderer and the stage to exist.
    void updateSize() {
        if (!window)
            return;
        SDL_GetWindowSize(window, &width, &height);
        int dw = renderer->outputWidth(), dh = renderer->outputHeight();
        // Output pixels per window point, taken from the widths alone: 2560 pixels across 1280
        // points give 2.0. A zero width falls back to 1.0 to avoid dividing by it.
        double scale = width > 0 ? double(dw) / width : 1.0;
        int display = SDL_GetWindowDisplayIndex(window);
        float ddpi = 0;
        // If the display cannot be found or reports no density, the previous value stays, which is
        // 96 at first.
        if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
            dpi = ddpi;
        stage->setDpi(dpi);
        stage->setSize(dw, dh, scale);
    }

    // The bounds of the display the window is on (the first display before it is shown).
    SDL_Rect displayBounds() const {
        int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
        SDL_Rect bounds{0, 0, 0, 0};
        // An unusable index or a failed query falls back to the first display. If that fails as
        // well, the rectangle stays zero-sized, which callers test for before using it.
        if (index < 0 || SDL_GetDisplayBounds(index, &bounds) != 0)
            SDL_GetDisplayBounds(0, &bounds);
        return bounds;
    }

    // Full screen that holds with a window manager and without one. The window
    // first covers the display by itself (borderless, at the display's origin
    // and size: without a window manager nobody else would place or size it),
    // then asks for the desktop's full-screen state (a window manager that
    // grants it keeps that size; one that refuses or resizes it reports the new
    // size, which the stage follows).
    void enterFullscreen() {
        fullscreenWanted = true;
        const SDL_Rect bounds = displayBounds();
        // SDL does not apply border and size changes directly to a window that is full-screen, so
        // that state is dropped before the window is fitted to the display.
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)
            SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_FALSE);
        if (bounds.w > 0 && bounds.h > 0) {
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
        }
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            system::trace(std::string("window: full-screen change failed: ") + SDL_GetError());
    }

    void leaveFullscreen() {
        fullscreenWanted = false;
        // Full-screen ends first, since the border, size and position calls are meant for an
        // ordinary window. The size restored is the one requested at creation, not one the user
        // dragged the window to.
        if (SDL_SetWindowFullscreen(window, 0) != 0)
            system::trace(std::string("window: full-screen change failed: ") + SDL_GetError());
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowedWidth, windowedHeight);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }

    // A display that appeared, went or changed its mode: a full-screen window covers it again.
    void displayChanged() {
        if (fullscreenWanted) {
            const SDL_Rect bounds = displayBounds();
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            // A window that already matches its display is left alone, so the full-screen sequence
            // is not repeated for every display event. The stage's size and dpi are refreshed
            // either way.
            if (bounds.w > 0 && (w != bounds.w || h != bounds.h))
                enterFullscreen();
        }
        updateSize();
    }

    void handle(const SDL_Event& e) {
        double scale = contentScale();
        switch (e.type) {
            case SDL_QUIT:
                loop->quit(0);
                break;
            case SDL_DISPLAYEVENT:
                displayChanged();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        updateSize();
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        displayChanged();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESTORED:
                        stage->requestRedraw();
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        // While a button is held the pointer may leave the window in mid-drag, so
                        // the stage is not told that it left.
                        if (stage->buttonsDown() == 0)
                            stage->injectPointerLeave();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // After a reset the textures' contents can no longer be relied on. They are
                // dropped before the redraw is requested, so the next frame does not draw from
                // them.
                renderer->dropTextures();
                stage->requestRedraw();
                break;
            case SDL_MOUSEMOTION:
                // Scaled from window points to stage pixels: at scale 2, x = 100 becomes 200. SDL
                // marks mouse events it synthesizes from touch with a special device id, which is
                // how touch is told apart.
                stage->injectPointerMove(e.motion.x * scale, e.motion.y * scale,
                                         e.motion.which == SDL_TOUCH_MOUSEID, modifiersOf(SDL_GetModState()));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                display::PointerButton button = buttonOf(e.button.button);
                if (button == display::PointerButton::None)
                    break;
                bool touch = e.button.which == SDL_TOUCH_MOUSEID;
                // Mouse events carry no key state: the keyboard's, as SDL has it when they are handled.
                const unsigned modifiers = modifiersOf(SDL_GetModState());
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    stage->injectPointerDown(e.button.x * scale, e.button.y * scale, button, touch,
                                             modifiers);
                else
                    stage->injectPointerUp(e.button.x * scale, e.button.y * scale, button, touch, modifiers);
                break;
            }
            case SDL_MOUSEWHEEL: {
                double dx = e.wheel.preciseX, dy = e.wheel.preciseY;
                // A flipped wheel reports its deltas with the opposite sign, so both axes are
                // negated to get one consistent direction.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                    dx = -dx, dy = -dy;
                // The stage's last pointer position is already in stage pixels, so unlike the
                // mouse coordinates above it must not be scaled.
                display::Point p = stage->pointerPosition();
                stage->injectWheel(p.x, p.y, dx, dy, modifiersOf(SDL_GetModState()));
                break;
            }
            case SDL_KEYDOWN:
                // Escape keeps its platform meaning: out of full-screen.
                if (e.key.keysym.sym == SDLK_ESCAPE && self->fullscreen())
                    self->setFullscreen(false);
                stage->injectKeyDown(e.key.keysym.sym, modifiersOf(e.key.keysym.mod), e.key.repeat != 0);
                break;
            case SDL_KEYUP:
                stage->injectKeyUp(e.key.keysym.sym, modifiersOf(e.key.keysym.mod));
                break;
            case SDL_TEXTINPUT:
                stage->injectTextInput(e.text.text);
                break;
            case SDL_TEXTEDITING:
                stage->injectTextEditing(e.edit.text, e.edit.start, e.edit.length);
                break;
            default:
                break;
        }
    }
};

Window::Window() : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
}

// The window leaves the list before its state is torn down, so current() cannot return it during
// that teardown. For a window whose creation failed, there is nothing to remove.
Window::~Window() {
    auto& windows = openWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

// On failure the error is returned and the half-built window is destroyed; the Impl destructor
// undoes just the steps that its pointers and flags show were reached.
Result<std::unique_ptr<Window>> Window::create(Loop& loop, const WindowOptions& options) {
    std::unique_ptr<Window> w(new Window());
    Impl& d = *w->impl_;
    d.loop = &loop;
    d.mode = options.mode;
    if (options.mode == WindowMode::Headless) {
        d.width = std::max(1, options.width);
        d.height = std::max(1, options.height);
        auto renderer = render::Renderer::createHeadless(d.width, d.height);
        if (!renderer)
            return renderer.error();
        d.renderer = std::move(renderer.value());
        d.dpi = options.headlessDpi;
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return Error{0, std::string("window: no display (") + SDL_GetError() + ")"};
        d.videoInitialised = true;
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
        // Kept even when opening full-screen, because this is the size that leaving full-screen
        // returns to.
        d.windowedWidth = std::max(1, options.width);
        d.windowedHeight = std::max(1, options.height);
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        int openWidth = d.windowedWidth, openHeight = d.windowedHeight;
        if (options.mode == WindowMode::Fullscreen) {
            // Opened already covering the display, so no first frame shows at the windowed size.
            const SDL_Rect bounds = d.displayBounds();
            if (bounds.w > 0 && bounds.h > 0)
                x = bounds.x, y = bounds.y, openWidth = bounds.w, openHeight = bounds.h;
            flags |= SDL_WINDOW_BORDERLESS;
        }
        d.window = SDL_CreateWindow(options.title.c_str(), x, y, openWidth, openHeight, flags);
        if (!d.window)
            return Error{0, std::string("window: cannot open (") + SDL_GetError() + ")"};
        if (options.mode == WindowMode::Fullscreen)
            d.enterFullscreen();
        auto renderer = render::Renderer::createForWindow(d.window);
        if (!renderer)
            return renderer.error();
        d.renderer = std::move(renderer.value());
        SDL_DisableScreenSaver();
        // Text input (and the IME) only while an editable field has focus.
        SDL_StopTextInput();
        // The handler refers to the Impl, which lives on the heap and stays put when the owning
        // pointer is returned to the caller.
        d.backend = std::make_unique<SdlLoopBackend>([&d](const SDL_Event& e) { d.handle(e); });
        loop.setBackend(d.backend.get());
    }
    d.stage = std::make_unique<display::Stage>(&loop);
    d.stage->setHost(&d);
    if (d.window) {
        // Runs only now because it uses both the renderer and the stage. By this point any
        // full-screen request has been made, so the size read takes it into account.
        d.updateSize();
    } else {
        d.stage->setDpi(d.dpi);
        d.stage->setSize(d.width, d.height, 1.0);
    }
    display::Stage* stage = d.stage.get();
    render::Renderer* renderer = d.renderer.get();
    d.renderCallback =
        loop.addFrameCallback([stage, renderer] { renderer->render(*stage); }, FrameStage::Render);
    loop.requestFrame();
    openWindows().push_back(w.get());
    return w;
}

// The most recently created window that is still open, whichever one has focus, or null when there
// is none.
Window* Window::current() {
    auto& windows = openWindows();
    return windows.empty() ? nullptr : windows.back();
}

display::Stage& Window::stage() {
    return *impl_->stage;
}
render::Renderer& Window::renderer() {
    return *impl_->renderer;
}
Loop& Window::loop() {
    return *impl_->loop;
}
WindowMode Window::mode() const {
    return impl_->mode;
}
bool Window::headless() const {
    return impl_->window == nullptr;
}
int Window::width() const {
    return impl_->width;
}
int Window::height() const {
    return impl_->height;
}
int Window::drawableWidth() const {
    return impl_->renderer->outputWidth();
}
int Window::drawableHeight() const {
    return impl_->renderer->outputHeight();
}
double Window::contentScale() const {
    return impl_->contentScale();
}
double Window::dpi() const {
    return impl_->dpi;
}

void Window::setSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // The size is read back after the request, since the window manager may grant a different one.
    // Headless, the requested size is final and one point equals one pixel.
    if (impl_->window) {
        SDL_SetWindowSize(impl_->window, width, height);
        impl_->updateSize();
        return;
    }
    impl_->width = width;
    impl_->height = height;
    impl_->renderer->resizeOutput(width, height);
    impl_->stage->setSize(width, height, 1.0);
    impl_->stage->requestRedraw();
}

bool Window::fullscreen() const {
    // SDL's desktop full-screen flag includes this bit, so the test recognises both kinds of
    // full-screen.
    return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::setFullscreen(bool fullscreen) {
    if (!impl_->window || fullscreen == this->fullscreen())
        return;
    if (fullscreen)
        impl_->enterFullscreen();
    else
        impl_->leaveFullscreen();
    // Brings the stage to the new size at once, without waiting for SDL's size event to come
    // through the loop.
    impl_->updateSize();
}

// The wish is remembered in headless mode too, though there is no screen saver to control there.
void Window::setKeepAwake(bool keepAwake) {
    impl_->keepAwake = keepAwake;
    if (!impl_->videoInitialised)
        return;
    if (keepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool Window::keepAwake() const {
    return impl_->keepAwake;
}

void Window::setTitle(const std::string& title) {
    if (impl_->window)
        SDL_SetWindowTitle(impl_->window, title.c_str());
}

// Draws immediately instead of waiting for the loop's Render stage, and passes on the renderer's
// result.
bool Window::renderNow(render::RenderMode mode) {
    return impl_->renderer->render(*impl_->stage, mode);
}

}  // namespace platform::window
