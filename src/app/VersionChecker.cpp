/*
 * Decides which page opens first. The constructor hooks the check to the moment after the children
 * are created and binds a handler to each provider's answer. checkVersion then either asks for the
 * version or opens the first page directly. The version answer opens the parlour page, or stores
 * the new version and its address in GlobalState and opens an update page.
 */
#include "app/VersionChecker.h"

#include "Portal.h"
#include "app/Desktop.h"
#include "app/GlobalState.h"
#include "com/update/ane/PeloraANEHelper.h"
#include "events/PageEventType.h"
#include "orvex/data/provider/JSON/JSONService.h"
#include "orvex/factory/Factory.h"
#include "pages/update/AndroidPage.h"
#include "pages/update/Page.h"
#include "platform/system/System.h"
#include "platform/system/Trace.h"

namespace app {

using com::update::ane::ANESyncEvent;
using com::update::ane::PeloraANEHelper;
using orvex::factory::Factory;

namespace {

// Gives a string without its JSON quotes, null as empty text and any other value as its JSON text,
// so the number 12 becomes "12".
std::string textOf(const nlohmann::ordered_json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return {};
    return value.dump();
}

}  // namespace

VersionChecker::VersionChecker() {
    onAfterCreateChildren(this, &VersionChecker::checkVersion);
    bindDataInput(std::string(VERSION_PROVIDER), [this](const Answer& answer, const std::string& provider) {
        versionAnswered(answer, provider);
    });
    bindDataInput(
        std::string(RUNNING_MODE_PROVIDER),
        [this](const Answer& answer, const std::string& provider) { runningModeAnswered(answer, provider); });
}

int VersionChecker::operatingSystem() const {
    return Factory::OS();
}

bool VersionChecker::desktop() const {
    return platform::system::desktop();
}

std::string VersionChecker::ownVersion() const {
    auto version = platform::system::applicationVersion();
    // A failed read is traced and gives empty text, so the update call still goes ahead, with an
    // empty own version.
    if (!version) {
        platform::system::trace("Can't read the application's version: " + version.error().message);
        return {};
    }
    return version.value();
}

void VersionChecker::checkVersion(orvex::events::OVEvent&) {
    switch (operatingSystem()) {
        case Factory::OS_WINDOWS:
        case Factory::OS_ANDROID:
            outputData(nlohmann::ordered_json::object(), std::string(VERSION_PROVIDER), false, false);
            break;
        case Factory::OS_IOS:
            openFirstPage(FIRST_PAGE, true);
            break;
        default:
            break;
    }
}

// The parlour page is asked for with bubbles true, the update pages with false; without bubbling,
// listeners on ancestors do not get the event in the bubbling phase.
void VersionChecker::openFirstPage(std::string_view name, bool bubbles) {
    sendEvent(events::PageEventType::CREATE_PAGE, bubbles, name);
}

void VersionChecker::versionAnswered(const Answer& answer, const std::string&) {
    // The empty test must come first, because stateOf is given the dereferenced answer.
    if (!answer || orvex::data::provider::JSON::JSONService::stateOf(*answer) != 1.0)
        return;
    // NONE is static so that data can refer to it. Missing or non-object Data then reads as an
    // empty object, which counts as no new version.
    static const nlohmann::ordered_json NONE = nlohmann::ordered_json::object();
    const auto& data = answer->contains("Data") && (*answer)["Data"].is_object() ? (*answer)["Data"] : NONE;
    // Just a JSON boolean true counts: the string "true" or the number 1 is taken as no new
    // version.
    const bool newer = data.contains("HaveNewVersion") && data["HaveNewVersion"].is_boolean() &&
                       data["HaveNewVersion"].get<bool>();
    if (!newer) {
        openFirstPage(FIRST_PAGE, true);
        return;
    }
    const int os = operatingSystem();
    const bool desktopSystem = app::onDesktop(os, desktop());
    const std::string folder =
        data.contains("VersionFileURL") ? textOf(data["VersionFileURL"]) : std::string();
    const std::string version = data.contains("Version") ? textOf(data["Version"]) : std::string();
    std::string_view installer = WINDOWS_INSTALLER;
    // This code covers Linux desktops as well as Android, so the desktop answer picks the package;
    // Windows keeps the installer set above.
    if (os == Factory::OS_ANDROID)
        installer = desktopSystem ? DEBIAN_PACKAGE : ANDROID_INSTALLER;
    // No separator is added, as the installer names begin with a slash: folder "a/b" gives
    // "a/b/setup.exe".
    const std::string address = folder + std::string(installer);
    auto& state = GlobalState::instance();
    state.set(Portal::SETUP_VERSION, version);
    state.set(Portal::SETUP_URL, address);

    if (!desktopSystem) {
        auto& helper = PeloraANEHelper::getInstance();
        helper.apkupdateSDK()->update(address, std::string(ANDROID_PACKAGE), std::string(UPDATE_TITLE),
                                      std::string(UPDATE_MESSAGE), ownVersion(), version);
        attachEvent(ANESyncEvent::ANE_SYSC_EVENT, this, &VersionChecker::extensionStatus, &helper);
        openFirstPage(pages::update::AndroidPage::TEMPLATE, false);
    } else {
        openFirstPage(pages::update::Page::TEMPLATE, false);
    }
}

void VersionChecker::runningModeAnswered(const Answer& answer, const std::string&) {
    // Without Data the mode is still set, to an empty Value, so that no earlier mode remains; the
    // page opens either way.
    if (answer && answer->contains("Data"))
        GlobalState::instance().set(Portal::RUNNING_MODE, orvex::Value((*answer)["Data"]));
    else
        GlobalState::instance().set(Portal::RUNNING_MODE, orvex::Value());
    openFirstPage(FIRST_PAGE, true);
}

void VersionChecker::extensionStatus(ANESyncEvent& event) {
    if (event.code == ANESyncEvent::UPDATE_ANE_CANCEL)
        platform::system::exit(0);
}

}  // namespace app
