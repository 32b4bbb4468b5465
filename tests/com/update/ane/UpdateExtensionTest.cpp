/*
 * Drives the update helper with its desktop extension and checks the traces it writes and the
 * answers it sends back. Calls go from the helper through its context to the extension; answers
 * are queued and reach the callback and then the event listeners when the loop is drained. A
 * setting supplies the user's choice, so no message box is needed. The helper is a single shared
 * instance, so the tests clear it to begin with a new context.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/ShellBed.h"
#include "com/update/ane/ANESyncEvent.h"
#include "com/update/ane/BaseInterface.h"
#include "com/update/ane/DesktopUpdateExtension.h"
#include "com/update/ane/ExtensionContext.h"
#include "com/update/ane/PeloraANEHelper.h"
#include "com/update/ane/TraceInterface.h"
#include "platform/fs/Files.h"
#include "support/TempDir.h"

namespace {

using namespace com::update::ane;

// Collects what the helper passes on in one list, so that the order of callback and event can be
// checked as well.
class UpdateExtension : public ::testing::Test {
protected:
    UpdateExtension() {
        PeloraANEHelper::clear();
        // Undoes a registration left by an earlier test, such as the one that returns no context,
        // so that the built-in extension answers again.
        ExtensionContext::resetExtensions();
    }
    // The listeners capture this fixture, so the helper is released while the list they write to
    // still exists.
    ~UpdateExtension() override { PeloraANEHelper::clear(); }

    // Every status the helper passes on, as "code level" (callback first, then the event).
    void listen(PeloraANEHelper& helper) {
        helper.setCallBack([this](const std::string& code, const std::string& level) {
            heard.push_back("callback " + code + " " + level);
        });
        helper.addEventListener(ANESyncEvent::ANE_SYSC_EVENT, [this](platform::display::Event& e) {
            // The cast to a reference throws if the event has another class, so a wrong event
            // fails the test instead of being skipped.
            auto& sync = dynamic_cast<ANESyncEvent&>(e);
            heard.push_back("event " + sync.code + " " + sync.level);
        });
    }
    void update(PeloraANEHelper& helper) {
        helper.apkupdateSDK()->update("http://127.0.0.1:8080/releases/2.1.0/setup.apk", "setup.apk", "Orbilo",
                                      "已经下载", "1.0.0", "2.1.0");
    }

    test::TempAppDirs dirs;
    shell_test::ShellBed bed;
    std::vector<std::string> heard;
};

TEST_F(UpdateExtension, TheDesktopStandInTracesTheSixTextsAndAnswersAsTheSettingSays) {
    struct Case {
        const char* answer;
        const char* code;
    };
    // The second answer is in capitals to show that the setting is compared without regard to
    // case.
    for (const Case& c : {Case{"cancel", "UPDATE_ANE_CANCEL"}, Case{"SURE", "UPDATE_ANE_SURE"}}) {
        test::ScopedEnv answer(DesktopUpdateExtension::ANSWER_SETTING, c.answer);
        // A new helper for each pass also drops the listeners of the previous one; otherwise the
        // second answer would be recorded twice.
        PeloraANEHelper::clear();
        heard.clear();
        bed.traces.clear();
        auto& helper = PeloraANEHelper::getInstance();
        listen(helper);
        update(helper);
        EXPECT_TRUE(heard.empty());  // never from inside the call
        EXPECT_TRUE(
            bed.traced("ane_update \"http://127.0.0.1:8080/releases/2.1.0/setup.apk\" \"setup.apk\" "
                       "\"Orbilo\" \"已经下载\" "
                       "\"1.0.0\" \"2.1.0\""));
        bed.loop.drain();
        // The level is empty, so each expected text ends with the space that follows the code.
        EXPECT_EQ(heard, (std::vector<std::string>{std::string("callback ") + c.code + " ",
                                                   std::string("event ") + c.code + " "}));
    }
}

TEST_F(UpdateExtension, WithNobodyToAskItReportsNothing) {
    // An empty setting counts as no choice, so the extension turns to a message box, which it
    // can't show without a display.
    test::ScopedEnv unset(DesktopUpdateExtension::ANSWER_SETTING, "");
    auto& helper = PeloraANEHelper::getInstance();
    listen(helper);
    update(helper);
    bed.loop.drain();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(bed.traced("Can't ask about the update: no display to show a message box on"));

    // An unknown word is traced and gives no answer; it is not taken as a cancel. This setting is
    // restored before the outer one, as the two objects are destroyed in reverse order.
    test::ScopedEnv odd(DesktopUpdateExtension::ANSWER_SETTING, "maybe");
    update(helper);
    bed.loop.drain();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(bed.traced("ORBILO_UPDATE_ANSWER is \"maybe\", not \"sure\" or \"cancel\""));
}

TEST_F(UpdateExtension, AnswersTheDeviceIdWithTheSameIdEachTime) {
    auto& helper = PeloraANEHelper::getInstance();
    listen(helper);
    helper.apkupdateSDK()->getDeviceID();
    helper.apkupdateSDK()->getDeviceID();
    bed.loop.drain();
    // Two requests, each heard by the callback and by the event listener, make four entries. The
    // first and the last are compared, so they cover both requests and both ways of listening.
    ASSERT_EQ(heard.size(), 4u);
    const std::string id = heard[0].substr(std::string("callback ANE_GET_DEVICEID ").size());
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(heard[3], "event ANE_GET_DEVICEID " + id);
    // The stored file holds the id and nothing else, not even a line break, which is how a later
    // request can return the same one.
    EXPECT_EQ(platform::fs::readFile(dirs.storageDir() / "device.id").value(), id);
}

TEST_F(UpdateExtension, TracesForTheExtensionAndNamesUnknownCommands) {
    auto& helper = PeloraANEHelper::getInstance();
    TraceInterface(helper.context()).Trace("update", "checked");
    EXPECT_TRUE(bed.traced("update: checked"));
    // A command the desktop extension doesn't know is traced by name and otherwise ignored.
    helper.context()->call(BaseInterface::ANE_LOGIN, {});
    EXPECT_TRUE(bed.traced("The update extension has no command \"ane_login\""));
}

TEST_F(UpdateExtension, ClearingStopsTheAnswersOfTheReleasedContext) {
    test::ScopedEnv answer(DesktopUpdateExtension::ANSWER_SETTING, "cancel");
    auto& helper = PeloraANEHelper::getInstance();
    listen(helper);
    update(helper);
    // The answer is already queued but not yet delivered, so releasing the context has to cancel
    // it. The helper reference is not used after this point.
    PeloraANEHelper::clear();
    EXPECT_FALSE(PeloraANEHelper::hasInstance());
    bed.loop.drain();
    EXPECT_TRUE(heard.empty());
}

TEST_F(UpdateExtension, AMissingExtensionMakesTheCallsDoNothing) {
    // Replaces the built-in extension under the same id with one that makes no context; the next
    // test's constructor resets this.
    ExtensionContext::registerExtension(std::string(PeloraANEHelper::EXTENSION_ID),
                                        [](std::string_view) { return nullptr; });
    auto& helper = PeloraANEHelper::getInstance();
    EXPECT_EQ(helper.context(), nullptr);
    EXPECT_TRUE(bed.traced(
        "Can't create the context \"aneutilmanager\" of the extension \"com.pelora.update.ANEManager\""));
    // The call goes through the same interface object as before, which has to accept a null
    // context and leave the loop without an answer to deliver.
    update(helper);
    bed.loop.drain();
    EXPECT_TRUE(heard.empty());
}

}  // namespace
