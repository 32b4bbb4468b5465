/*
 * Registers the version check, which compares the release named in the settings with the version
 * in the caller's User-Agent, and a fixed answer about the running mode.
 */
#include "api/CommonMethods.h"

#include "store/SettingKeys.h"
#include "util/VersionNumber.h"

namespace server::api {

using nlohmann::ordered_json;

void CommonMethods::addTo(MethodTable& table, ApiContext& context) {
    table.add("Common/GetAppVersion", [&context](ApiCall& call) {
        std::string latestText = context.store.setting(store::SettingKeys::RELEASE_VERSION).value_or("");
        auto latest = util::VersionNumber::parse(latestText);
        // A User-Agent without a readable version never gets an update offered.
        auto running = util::VersionNumber::fromUserAgent(call.userAgent());
        ordered_json data;
        // True only when both versions can be read and the running one is older; equal versions
        // give false.
        data["HaveNewVersion"] = latest && running && *running < *latest;
        std::string folder;
        if (latest) {
            // A folder from the settings wins; a missing or empty one is replaced by the address
            // derived from the version. Without a readable release version both text fields stay
            // empty.
            folder = context.store.setting(store::SettingKeys::RELEASE_URL).value_or("");
            if (folder.empty()) {
                folder = context.urls.releaseFolder(latestText);
            }
        }
        data["VersionFileURL"] = folder;
        data["Version"] = latest ? latestText : std::string();
        return data;
    });

    table.add("Common/GetRunningMode.cfg", [](ApiCall&) {
        ordered_json data;
        data["RunningMode"] = "online";
        data["GuestAllowed"] = true;
        return data;
    });
}

}  // namespace server::api
