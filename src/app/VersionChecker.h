#pragma once
// The version check: the level of the application root that opens the first page.
//
//   root "elm6", by the operating-system code:
//     1 Windows, 2 Linux ..... "getAppVersion" (broadcasting false, caching false)
//     3 iOS .................. "pag1" for "parlour.Page"
//     0 other ................ nothing: no page
//   version answer:
//     State not 1 ............ nothing (State 2 and failures open the error page)
//     no new version ......... "pag1" for "parlour.Page"
//     new version ............ "gb9" the version, "gb8" the folder + "/setup.exe"
//                              (Windows), "/setup.deb" (a Linux desktop) or
//                              "/setup.apk" (Android); then
//       Windows, Linux desktop "pag1" for "update.Page" (download, check, start)
//       Android .............. update (address, "setup.apk", "Orbilo", "已经下载",
//                              own version, new version) on the update extension,
//                              its status heard, "pag1" for "update.AndroidPage";
//                              "UPDATE_ANE_CANCEL" ends the application at once
//   A Linux system is a desktop or Android by the platform's answer (app/Desktop.h).
//   "getRunningMode" answer .. "gb1" its Data, "pag1" for "parlour.Page" (never asked)

#include <string>
#include <string_view>

#include "app/PageTurner.h"
#include "com/update/ane/ANESyncEvent.h"
#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/DataBinding.h"

namespace app {

class VersionChecker : public PageTurner {
public:
    static constexpr std::string_view VERSION_PROVIDER = "getAppVersion";
    static constexpr std::string_view RUNNING_MODE_PROVIDER = "getRunningMode";
    static constexpr std::string_view FIRST_PAGE = "parlour.Page";
    static constexpr std::string_view WINDOWS_INSTALLER = "/setup.exe";
    static constexpr std::string_view ANDROID_INSTALLER = "/setup.apk";
    static constexpr std::string_view DEBIAN_PACKAGE = "/setup.deb";
    static constexpr std::string_view ANDROID_PACKAGE = "setup.apk";
    static constexpr std::string_view UPDATE_TITLE = "Orbilo";
    static constexpr std::string_view UPDATE_MESSAGE = "已经下载";

    VersionChecker();

protected:
    // The operating-system code (the factory's).
    virtual int operatingSystem() const;
    // Whether the program runs on a desktop (the platform's).
    virtual bool desktop() const;
    // The running application's version, from its application descriptor.
    virtual std::string ownVersion() const;

private:
    using Answer = orvex::ui::elements::element::DataBinding::Answer;

    void checkVersion(orvex::events::OVEvent& event);
    void versionAnswered(const Answer& answer, const std::string& provider);
    void runningModeAnswered(const Answer& answer, const std::string& provider);
    void extensionStatus(com::update::ane::ANESyncEvent& event);
    void openFirstPage(std::string_view name, bool bubbles);
};

}  // namespace app
