/*
 * Answers the extension's commands on the desktop by matching the command name, and reports
 * results as status events. For the update question and the device id, call() only hands the work
 * to later(), which posts it to the current loop. Posted work runs only if the context still
 * exists and has not been disposed, so dispose() also silences answers already queued. Trace lines
 * are written at once, inside call().
 */
#include "com/update/ane/DesktopUpdateExtension.h"

#include <cstdlib>
#include <random>
#include <utility>

#include "com/update/ane/ANESyncEvent.h"
#include "com/update/ane/BaseInterface.h"
#include "com/update/ane/TraceInterface.h"
#include "platform/WeakRef.h"
#include "platform/dialog/MessageBox.h"
#include "platform/fs/Files.h"
#include "platform/loop/Loop.h"
#include "platform/system/Trace.h"

namespace com::update::ane {

namespace {

std::string quoted(const std::vector<std::string>& texts) {
    std::string line;
    for (const auto& text : texts) {
        // The line is empty only before the first text, since even an empty text leaves its two
        // quotes behind; later texts therefore get a separating space.
        line += line.empty() ? "\"" : " \"";
        line += text;
        line += '"';
    }
    return line;
}

std::string lowered(std::string text) {
    // tolower accepts only unsigned char values and EOF, so a negative char, such as a UTF-8 byte,
    // must be cast first.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string argument(const std::vector<std::string>& arguments, std::size_t index) {
    // A missing argument reads as an empty text, so a short list never indexes past its end.
    return index < arguments.size() ? arguments[index] : std::string();
}

}  // namespace

std::unique_ptr<ExtensionContext> DesktopUpdateExtension::create(std::string_view contextType) {
    if (contextType != CONTEXT_TYPE)
        return nullptr;
    return std::make_unique<DesktopUpdateExtension>();
}

void DesktopUpdateExtension::dispose() {
    disposed_ = true;
}

void DesktopUpdateExtension::later(std::function<void()> work) {
    platform::Loop* loop = platform::Loop::current();
    // With no current loop the work is dropped and no answer follows.
    if (!loop)
        return;
    // The posted work captures a raw `this`, so the weak reference must confirm that the context
    // is alive before work() runs.
    platform::WeakRef<DesktopUpdateExtension> self(this);
    loop->post([self, work = std::move(work)] {
        if (DesktopUpdateExtension* context = self.get(); context && !context->disposed_)
            work();
    });
}

void DesktopUpdateExtension::call(std::string_view command, const std::vector<std::string>& arguments) {
    if (disposed_)
        return;
    if (command == BaseInterface::ANE_UPDATE) {
        platform::system::trace("ane_update " + quoted(arguments));
        // Only the title and the two versions reach the question; the texts at 0, 1 and 3 go no
        // further than the trace line.
        std::string title = argument(arguments, 2), now = argument(arguments, 4),
                    next = argument(arguments, 5);
        later([this, title, now, next] {
            const std::optional<bool> sure = askAboutUpdate(title, now, next);
            if (!sure)
                return;
            dispatchStatus(
                std::string(*sure ? ANESyncEvent::UPDATE_ANE_SURE : ANESyncEvent::UPDATE_ANE_CANCEL), "");
        });
    } else if (command == BaseInterface::ANE_GETDEVICEID) {
        later([this] { dispatchStatus(std::string(ANESyncEvent::ANE_GET_DEVICEID), deviceId()); });
    } else if (command == TraceInterface::ANE_TRACE) {
        platform::system::trace(argument(arguments, 0) + ": " + argument(arguments, 1));
    } else {
        platform::system::trace("The update extension has no command \"" + std::string(command) + "\"");
    }
}

std::optional<bool> DesktopUpdateExtension::askAboutUpdate(const std::string& title,
                                                           const std::string& nowVersion,
                                                           const std::string& newVersion) {
    // An empty setting counts as unset. Any other value keeps the box from opening: "SURE" gives
    // true after lowering, and an unknown word gives no answer.
    if (const char* set = std::getenv(ANSWER_SETTING); set && *set) {
        const std::string answer = lowered(set);
        if (answer == "sure")
            return true;
        if (answer == "cancel")
            return false;
        platform::system::trace(std::string(ANSWER_SETTING) + " is \"" + set +
                                "\", not \"sure\" or \"cancel\"");
        return std::nullopt;
    }
    const std::string message =
        "发现新版本 " + newVersion + "（当前版本 " + nowVersion + "）。\n是否现在更新？";
    auto pressed =
        platform::dialog::MessageBox::ask(title, message, {{"更新", true, false}, {"取消", false, true}});
    if (!pressed) {
        platform::system::trace("Can't ask about the update: " + pressed.error().message);
        return std::nullopt;
    }
    // The result is the position of the pressed button in the list above: 0 is the agreeing one.
    return pressed.value() == 0;
}

std::string DesktopUpdateExtension::deviceId() {
    const auto file = platform::fs::storageDirectory() / std::string(DEVICE_ID_FILE);
    // A kept id is reused only at exactly 32 characters, the length generated below; an unreadable
    // or shortened file leads to a new id.
    if (auto kept = platform::fs::readFile(file); kept && kept.value().size() == 32)
        return kept.value();
    std::random_device random;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += HEX[random() % 16];
    // A failed write is only traced; the caller still gets the id, but a later call may produce a
    // different one.
    if (auto written = platform::fs::writeFileAtomic(file, id); !written)
        platform::system::trace("Can't keep the device id: " + written.error().message);
    return id;
}

}  // namespace com::update::ane
