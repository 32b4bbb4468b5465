#pragma once
// The update extension of the desktop builds, standing in for the Android one
// ("com.pelora.update.ANEManager", context type "aneutilmanager").
//
//   "ane_update" (url, fileName, titleName, messageTxt, nowVersion, newVersion)
//       writes one trace line with the six texts in order, then asks the user
//       whether to update: the answer setting ORBILO_UPDATE_ANSWER ("sure" or
//       "cancel", for headless runs and tests) if it is set, else the system's
//       message box. Reports "UPDATE_ANE_SURE" or "UPDATE_ANE_CANCEL" (level
//       empty). With no way to ask (headless and no setting) it traces that and
//       reports nothing, as if the user never answered. An Android package has
//       nothing to install on the desktop, so agreeing changes nothing else.
//   "ane_getDeviceId" ... reports "ANE_GET_DEVICEID" with this installation's id
//       (a random id kept in the storage folder) as the level.
//   "ane_trace" (name, msg) ... one trace line "name: msg".
//   Any other command is traced as unknown.
//
// Answers come in a later turn of the loop, never inside call().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/update/ane/ExtensionContext.h"

namespace com::update::ane {

class DesktopUpdateExtension : public ExtensionContext {
public:
    static constexpr std::string_view EXTENSION_ID = "com.pelora.update.ANEManager";
    static constexpr std::string_view CONTEXT_TYPE = "aneutilmanager";
    static constexpr const char* ANSWER_SETTING = "ORBILO_UPDATE_ANSWER";
    static constexpr std::string_view DEVICE_ID_FILE = "device.id";

    // Null for any other context type.
    static std::unique_ptr<ExtensionContext> create(std::string_view contextType);

    void call(std::string_view command, const std::vector<std::string>& arguments) override;
    void dispose() override;

    // The user's answer: true sure, false cancel, none when nobody can be asked.
    static std::optional<bool> askAboutUpdate(const std::string& title, const std::string& nowVersion,
                                              const std::string& newVersion);
    // This installation's id, made on first use.
    static std::string deviceId();

private:
    // Runs `work` in a later turn unless the context has been disposed by then.
    void later(std::function<void()> work);

    bool disposed_ = false;
};

}  // namespace com::update::ane
