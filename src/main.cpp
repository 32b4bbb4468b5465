// Process entry: opens the window (or runs headless), runs the loop, ends when
// the window closes. The application's Portal takes over from here.

#include "platform/loop/Loop.h"
#include "platform/system/SignalQuit.h"
#include "platform/system/Trace.h"
#include "platform/window/Window.h"

int main() {
    platform::Loop loop;
    platform::system::quitLoopOnTerminationSignals(loop);
    auto options = platform::window::WindowOptions::fromEnvironment();
    auto window = platform::window::Window::create(loop, options);
    if (!window && options.mode != platform::window::WindowMode::Headless) {
        platform::system::trace(window.error().message + "; running headless");
        options.mode = platform::window::WindowMode::Headless;
        window = platform::window::Window::create(loop, options);
    }
    if (!window) {
        platform::system::trace(window.error().message);
        return 1;
    }
    return loop.run();
}
