// Process entry: the loop, the HTTP client of the whole run, the window
// (headless when no display can be opened) with the Portal on its stage; runs
// the loop until the application ends.

#include <memory>

#include "Portal.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/system/SignalQuit.h"
#include "platform/system/Trace.h"
#include "platform/window/Window.h"

int main() {
    platform::Loop loop;
    platform::system::quitLoopOnTerminationSignals(loop);
    platform::net::HttpClient http(loop);
    auto options = platform::window::WindowOptions::fromSettings();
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
    window.value()->stage().addChild(std::make_unique<Portal>());
    return loop.run();
}
