/*
 * Keeps the registry from extension id to context maker, and gives contexts their way of sending
 * status events. Creation looks a maker up, while registering and resetting change the same map,
 * so they affect only contexts created afterwards.
 */
#include "com/update/ane/ExtensionContext.h"

#include <map>

#include "com/update/ane/DesktopUpdateExtension.h"
#include "com/update/ane/StatusEvent.h"
#include "platform/system/Trace.h"

namespace com::update::ane {

namespace {

std::map<std::string, ExtensionContext::Maker, std::less<>> builtIn() {
    std::map<std::string, ExtensionContext::Maker, std::less<>> makers;
    makers[std::string(DesktopUpdateExtension::EXTENSION_ID)] = [](std::string_view type) {
        return DesktopUpdateExtension::create(type);
    };
    return makers;
}

std::map<std::string, ExtensionContext::Maker, std::less<>>& extensions() {
    // Filled on the first call, so the registry is ready even for code that registers during
    // static initialization.
    static auto makers = builtIn();
    return makers;
}

}  // namespace

std::unique_ptr<ExtensionContext> ExtensionContext::createExtensionContext(std::string_view extensionID,
                                                                           std::string_view contextType) {
    // The transparent comparator std::less<> lets the map be searched with a string_view, without
    // building a string.
    auto it = extensions().find(extensionID);
    std::unique_ptr<ExtensionContext> context;
    // An empty maker is treated like an unknown id, because calling an empty std::function would
    // throw.
    if (it != extensions().end() && it->second)
        context = it->second(contextType);
    if (!context)
        platform::system::trace("Can't create the context \"" + std::string(contextType) +
                                "\" of the extension \"" + std::string(extensionID) + "\"");
    return context;
}

void ExtensionContext::registerExtension(std::string extensionID, Maker maker) {
    extensions()[std::move(extensionID)] = std::move(maker);
}

void ExtensionContext::resetExtensions() {
    extensions() = builtIn();
}

void ExtensionContext::dispatchStatus(const std::string& code, const std::string& level) {
    // The event lives only until this function returns, so a listener that needs its texts longer
    // must copy them.
    StatusEvent event(code, level);
    dispatchEvent(event);
}

}  // namespace com::update::ane
