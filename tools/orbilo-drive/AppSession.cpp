/*
 * Builds a headless application session in a fixed order: environment settings first, then the
 * loop's signal handling, the HTTP client, the window and finally the Portal. The Portal comes
 * last because it starts the application, which reads those settings. Failures come back as
 * results, and the destructor undoes the parts in the order their dependencies require.
 */
#include "AppSession.h"

#include <cstdlib>

#include "Portal.h"
#include "orvex/factory/Factory.h"
#include "platform/fs/Files.h"
#include "platform/system/SignalQuit.h"

namespace drive {

namespace {

void setSetting(const char* name, const std::string& value) {
    ::setenv(name, value.c_str(), 1);
}

platform::Result<std::filesystem::path> makeTemporaryFolder() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    // Without a usable system temporary folder, /tmp serves as the base.
    if (ec)
        base = "/tmp";
    std::string pattern = (base / "orbilo-drive-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return platform::Error{errno, "cannot make a temporary storage folder in " + base.string()};
    return std::filesystem::path(pattern);
}

}  // namespace

platform::Result<std::unique_ptr<AppSession>> AppSession::open(const DriveOptions& options) {
    // The constructor is private, so make_unique cannot be used. Creating the session first also
    // means that an early error return runs its destructor, which removes a temporary folder
    // already made.
    std::unique_ptr<AppSession> session(new AppSession());
    if (options.appDirectory)
        setSetting("ORBILO_APP_DIR", *options.appDirectory);
    // The option wins over the environment, and a non-empty environment value wins over a
    // temporary folder. A variable that is set but empty counts as not given.
    if (options.storageDirectory) {
        setSetting("ORBILO_STORAGE_DIR", *options.storageDirectory);
    } else if (const char* given = std::getenv("ORBILO_STORAGE_DIR"); !given || !*given) {
        auto folder = makeTemporaryFolder();
        if (!folder)
            return folder.error();
        // Recorded only for a folder made here, so the destructor leaves a directory chosen by the
        // caller alone.
        session->temporaryStorage_ = folder.value();
        setSetting("ORBILO_STORAGE_DIR", session->temporaryStorage_.string());
    }
    if (options.apiURL)
        setSetting(Portal::API_URL_SETTING, *options.apiURL);
    // Headless runs make no sound.
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);

    platform::system::quitLoopOnTerminationSignals(session->loop_);
    session->http_ = std::make_unique<platform::net::HttpClient>(session->loop_);
    platform::window::WindowOptions window;
    window.mode = platform::window::WindowMode::Headless;
    window.width = options.width;
    window.height = options.height;
    auto opened = platform::window::Window::create(session->loop_, window);
    if (!opened)
        return opened.error();
    session->window_ = std::move(opened.value());
    session->window_->stage().addChild(std::make_unique<Portal>());
    return session;
}

AppSession::~AppSession() {
    // The tree goes first: its elements cancel their transfers on the client.
    window_.reset();
    // The client goes while loop_, on which it was built, is still alive.
    http_.reset();
    if (!temporaryStorage_.empty())
        (void)platform::fs::removeTree(temporaryStorage_);
}

// The document belongs to the process-wide factory, not to this session's window.
orvex::ui::elements::document::Document* AppSession::document() const {
    return orvex::factory::Factory::instance().document();
}

}  // namespace drive
