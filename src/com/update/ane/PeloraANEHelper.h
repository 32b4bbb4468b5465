#pragma once
// The application's one handle on the update extension (getInstance): its
// context ("com.pelora.update.ANEManager", type "aneutilmanager") and the update
// calls on it (apkupdateSDK).
//
//   status notification (code, level) ... first the callback, if one is set, then
//                                         an ANESyncEvent from this object to its
//                                         listeners
//   clear ............................... releases the instance; the next
//                                         getInstance makes a new one
//
// NOTE: loop thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "com/update/ane/APKUpdateInterface.h"
#include "com/update/ane/ExtensionContext.h"
#include "com/update/ane/StatusEvent.h"
#include "platform/display/EventDispatcher.h"

namespace com::update::ane {

class PeloraANEHelper : public platform::display::EventDispatcher {
public:
    static constexpr std::string_view EXTENSION_ID = "com.pelora.update.ANEManager";
    static constexpr std::string_view CONTEXT_TYPE = "aneutilmanager";

    using Callback = std::function<void(const std::string& code, const std::string& level)>;

    static PeloraANEHelper& getInstance();
    static bool hasInstance();
    static void clear();

    ~PeloraANEHelper() override;

    void setCallBack(Callback callback) { callback_ = std::move(callback); }

    // Never null; its calls do nothing when the extension could not be reached.
    APKUpdateInterface* apkupdateSDK() const { return apkupdateSDK_.get(); }
    ExtensionContext* context() const { return context_.get(); }

private:
    PeloraANEHelper();
    void status(StatusEvent& event);

    std::unique_ptr<ExtensionContext> context_;
    std::unique_ptr<APKUpdateInterface> apkupdateSDK_;
    Callback callback_;
};

}  // namespace com::update::ane
