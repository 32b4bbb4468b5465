#pragma once
// The whole application, headless: the real-clock loop, the HTTP client, a
// headless window of the asked size (software renderer), and the Portal on its
// stage, which starts the application exactly as the program does. The settings the driver's options
// stand for go to the environment the application reads them from; a storage
// directory that was not given is a fresh temporary folder, removed at the end.

#include <filesystem>
#include <memory>
#include <string>

#include "CommandLine.h"
#include "platform/Result.h"
#include "platform/display/Stage.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/window/Window.h"

namespace orvex::ui::elements::document {
class Document;
}

namespace drive {

class AppSession {
public:
    // Sets the environment, then opens the window and places the Portal.
    static platform::Result<std::unique_ptr<AppSession>> open(const DriveOptions& options);
    ~AppSession();

    platform::Loop& loop() { return loop_; }
    platform::window::Window& window() { return *window_; }
    platform::display::Stage& stage() { return window_->stage(); }
    // The application's root, once start-up created it.
    orvex::ui::elements::document::Document* document() const;

private:
    AppSession() = default;

    std::filesystem::path temporaryStorage_;
    platform::Loop loop_;
    std::unique_ptr<platform::net::HttpClient> http_;
    std::unique_ptr<platform::window::Window> window_;
};

}  // namespace drive
