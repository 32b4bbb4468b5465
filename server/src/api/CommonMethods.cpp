/*
 * Registers two methods that don't look at the signed-in user: one weighs the release version in
 * the store's settings against the version in the caller's User-Agent, the other gives a fixed
 * answer. The first handler keeps a reference to the context, so the context must outlive the
 * table.
 */
#include "api/CommonMethods.h"

#include "store/SettingKeys.h"
#include "util/VersionNumber.h"

namespace server::api {

void CommonMethods::addTo(MethodTable& table, ApiContext& context) {
    table.add("Common/GetAppVersion", [&context](ApiCall& call, MethodAnswer& answer) {
        std::string latestText = context.store.setting(store::SettingKeys::RELEASE_VERSION).value_or("");
        auto latest = util::VersionNumber::parse(latestText);
        // A User-Agent without a readable version never gets an update offered.
        auto running = util::VersionNumber::fromUserAgent(call.userAgent());
        std::string folder;
        // A version setting that is missing or can't be parsed leaves the address empty; a parsed
        // one takes the stored address first and the built folder second.
        if (latest) {
            folder = context.store.setting(store::SettingKeys::RELEASE_URL).value_or("");
            if (folder.empty()) {
                folder = context.urls.releaseFolder(latestText);
            }
        }
        answer.data()
            .beginObject()
            .field("HaveNewVersion", latest && running && *running < *latest)
            .field("VersionFileURL", folder)
            .field("Version", latest ? latestText : std::string())
            .endObject();
    });

    table.add("Common/GetRunningMode.cfg", [](ApiCall&, MethodAnswer& answer) {
        answer.data().beginObject().field("RunningMode", "online").field("GuestAllowed", true).endObject();
    });
}

}  // namespace server::api
