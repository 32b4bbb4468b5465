#pragma once
// A context of a native extension: the application calls its commands by name
// with text arguments and hears its status notifications (StatusEvent, "status",
// sent from the context).
//
//   createExtensionContext (id, type) ... the context of the extension registered
//                                         under that id, or null (traced) when there
//                                         is none or it has no context of that type
//   registerExtension (id, maker) ....... who makes the contexts of an extension;
//                                         replaces an earlier maker
//
// On the desktop the update extension "com.pelora.update.ANEManager" is a stand-in
// of this application (DesktopUpdateExtension), registered by default.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/EventDispatcher.h"

namespace com::update::ane {

class ExtensionContext : public platform::display::EventDispatcher {
public:
    // Null when the extension has no context of that type.
    using Maker = std::function<std::unique_ptr<ExtensionContext>(std::string_view contextType)>;

    static std::unique_ptr<ExtensionContext> createExtensionContext(std::string_view extensionID,
                                                                    std::string_view contextType);
    static void registerExtension(std::string extensionID, Maker maker);
    // Back to the built-in extensions only (tests).
    static void resetExtensions();

    // Runs a command of the extension; the extension answers, if at all, by status
    // notifications, never from inside this call.
    virtual void call(std::string_view command, const std::vector<std::string>& arguments) = 0;
    // Releases what the context holds; no notification follows.
    virtual void dispose() {}

protected:
    void dispatchStatus(const std::string& code, const std::string& level);
};

}  // namespace com::update::ane
