/*
 * Answers questions about the machine and the application, and carries out window, clipboard and
 * exit requests. Environment settings take precedence over what uname or the build says. Window
 * requests go to the current window and do nothing without one. The clipboard is SDL's while its
 * video runs, else a string in this process guarded by a mutex.
 */
#include "platform/system/System.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <mutex>
#include <pugixml.hpp>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "platform/fs/Files.h"
#include "platform/loop/Loop.h"
#include "platform/system/Trace.h"
#include "platform/window/Window.h"

namespace platform::system {

namespace {

std::mutex clipboardMutex;
std::string localClipboard;  // without a window there is no system clipboard

// Asked anew on each clipboard call, since SDL video can start or stop while the program runs.
bool haveVideo() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

std::string osDescription() {
    const char* set = std::getenv(OS_DESCRIPTION_SETTING);
    if (set && *set)
        return set;
    return systemOsDescription();
}

std::string systemOsDescription() {
    struct utsname info {};
    // Without this check a failed uname would yield a description made of empty fields.
    if (uname(&info) != 0)
        return "unknown";
#ifdef __ANDROID__
    return std::string("Android ") + info.release + " " + info.machine;
#else
    return std::string(info.sysname) + " " + info.release + " " + info.machine;
#endif
}

bool builtForDesktop() {
#if defined(__ANDROID__)
    return false;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return false;
#else
    return true;
#endif
}

bool desktop() {
    const char* set = std::getenv(DESKTOP_SETTING);
    if (!set || !*set)
        return builtForDesktop();
    const std::string value(set);
    // The comparison is exact, case included: "0" gives false, while "1" and any word not listed
    // here give true.
    return !(value == "0" || value == "false" || value == "no");
}

double screenDpi() {
    if (window::Window* w = window::Window::current())
        return w->dpi();
    return 96.0;
}

Result<std::string> readVersionNumber(const std::string& applicationXmlPath) {
    auto text = fs::readFile(applicationXmlPath);
    if (!text)
        return text.error();
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.value().data(), text.value().size());
    if (!parsed)
        return Error{int(parsed.status),
                     applicationXmlPath + ": not valid XML (" + parsed.description() + ")"};
    // pugixml answers a lookup on a missing node with an empty node, so a file without an
    // application element needs no check of its own: it ends at the error below, as does an empty
    // versionNumber.
    pugi::xml_node version = doc.child("application").child("versionNumber");
    std::string value = version.text().as_string();
    if (!version || value.empty())
        return Error{0, applicationXmlPath + ": no versionNumber"};
    return value;
}

Result<std::string> applicationVersion() {
    return readVersionNumber((fs::applicationDirectory() / "application.xml").string());
}

void exit(int code) {
    // With a loop this only asks it to quit and then returns, so the caller's remaining code still
    // runs. Without one, std::exit does not return.
    if (Loop* loop = Loop::current()) {
        loop->quit(code);
        return;
    }
    // No loop runs: nothing is left to finish.
    std::exit(code);
}

void setKeepAwake(bool keepAwake) {
    if (window::Window* w = window::Window::current())
        w->setKeepAwake(keepAwake);
}

bool keepAwake() {
    window::Window* w = window::Window::current();
    // No window reads as false, whatever was last asked for: setKeepAwake stores nothing itself.
    return w && w->keepAwake();
}

void setFullscreen(bool fullscreen) {
    if (window::Window* w = window::Window::current())
        w->setFullscreen(fullscreen);
}

bool fullscreen() {
    window::Window* w = window::Window::current();
    return w && w->fullscreen();
}

void toggleFullscreen() {
    // Without a window fullscreen() is false and the request for true is dropped, so toggling has
    // no effect.
    setFullscreen(!fullscreen());
}

std::string clipboardText() {
    if (haveVideo()) {
        // SDL hands over a buffer the caller owns. It is copied and then given back with SDL_free,
        // which also accepts null.
        char* text = SDL_GetClipboardText();
        std::string result = text ? text : "";
        SDL_free(text);
        return result;
    }
    std::lock_guard lock(clipboardMutex);
    return localClipboard;
}

void setClipboardText(const std::string& utf8) {
    if (haveVideo()) {
        // A refusal by SDL is traced and not returned; the in-process string stays as it was.
        if (SDL_SetClipboardText(utf8.c_str()) != 0)
            trace(std::string("clipboard: ") + SDL_GetError());
        return;
    }
    std::lock_guard lock(clipboardMutex);
    localClipboard = utf8;
}

}  // namespace platform::system
