/*
 * Starts a test root against a local HTTP server and checks which page opens after the version
 * question, and what is left in the global state. A test first tells the server what to answer,
 * then start() sets the system number, makes the root and runs the loop until the answer has been
 * handled. The update extension is replaced by a recorder, so the Android path can be followed
 * without a device. The system numbers used are 1 for Windows, 2 for Linux and Android, 3 for iOS
 * and 0 for another system.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Portal.h"
#include "app/GlobalState.h"
#include "app/shell/ShellBed.h"
#include "app/shell/ShellServer.h"
#include "com/update/ane/ExtensionContext.h"
#include "com/update/ane/PeloraANEHelper.h"
#include "orvex/net/Server.h"
#include "orvex/ui/elements/label/Label.h"
#include "support/TempDir.h"

namespace {

using orvex::ui::elements::element::Element;

// Stands in for the update extension: records the calls, reports what the test says.
class RecordingExtension : public com::update::ane::ExtensionContext {
public:
    // Both are static because the instance is created and owned behind the extension registry; a
    // test has no other way to reach it. The recorded calls also outlive the instance, so the
    // fixture clears them before each test.
    static inline std::vector<std::string> calls;
    static inline RecordingExtension* last = nullptr;

    RecordingExtension() { last = this; }
    ~RecordingExtension() override {
        // A newer instance may already have taken the place when an older one is destroyed; the
        // check keeps its pointer from being erased.
        if (last == this)
            last = nullptr;
    }
    // Joins the command and its arguments with bars, so one string comparison covers their number,
    // order and text: "ane_update" with "a" and "b" becomes "ane_update|a|b".
    void call(std::string_view command, const std::vector<std::string>& arguments) override {
        std::string line(command);
        for (const auto& a : arguments) line += "|" + a;
        calls.push_back(line);
    }
    // Plays an answer of the extension with an empty level.
    void report(const std::string& code) { dispatchStatus(code, ""); }
};

// Builds the server's reply as JSON text. The tests use state 1 for success, 0 for an answer
// without success and 2 for a failed call. The folder is inserted without escaping, so it must not
// contain quotes or backslashes.
std::string answer(bool newer, const std::string& folder = "", int state = 1) {
    return R"({"State":)" + std::to_string(state) + R"(,"Data":{"HaveNewVersion":)" +
           (newer ? "true" : "false") + R"(,"VersionFileURL":")" + folder +
           R"(","Version":"2.1.0"},"Message":""})";
}

// The server is a member declared before the bed and the root, so it is already listening when the
// constructor body passes its address on.
class VersionCheck : public ::testing::Test {
protected:
    VersionCheck() {
        // The address must be set before a root is made, because the root sends its version
        // question while starting.
        orvex::net::Server::URL(server.apiURL());
        bed.addPage("parlour.Page");
        bed.listen({"pag7"});
        RecordingExtension::calls.clear();
        com::update::ane::ExtensionContext::registerExtension(
            "com.pelora.update.ANEManager",
            [](std::string_view type) -> std::unique_ptr<com::update::ane::ExtensionContext> {
                // Only the context type that the helper asks for gets a recorder; another type
                // yields null, as if the extension could not make it.
                if (type != "aneutilmanager")
                    return nullptr;
                return std::make_unique<RecordingExtension>();
            });
    }
    // Makes the root and waits until the version answer has been handled.
    shell_test::TestRoot* start(int os) {
        shell_test::TestRoot::os = os;
        root = bed.makeRoot();
        // Waits for a page, or for a request that has arrived and whose busy icon is gone. The
        // icon alone would not do, since it may also be absent before the question is sent. The
        // second condition serves answers that open no page.
        bed.loop.runUntil(
            [this] { return root->currentPage() || (!server.requests().empty() && !root->busyIcon()); },
            5000);
        return root;
    }
    // Gives "none" for a missing root, a missing page or a page without a template, so it can be
    // called at any stage of a test.
    std::string current() const {
        const Element* page = root ? root->currentPage() : nullptr;
        return page && page->getTemplate() ? page->getTemplate()->name() : "none";
    }
    // Needs an open page, as currentPage() is used without a check; tests therefore assert
    // current() first. A missing field and one of another class both give "no label".
    std::string label(const char* name) const {
        auto* field = dynamic_cast<orvex::ui::elements::label::Label*>(root->currentPage()->findChild(name));
        return field ? field->getText() : "no label";
    }

    test::TempAppDirs dirs;
    shell_test::ShellServer server;
    shell_test::ShellBed bed;
    shell_test::TestRoot* root = nullptr;
};

TEST_F(VersionCheck, WithoutANewerVersionTheGuestPageOpensWithoutSlideOrHistory) {
    server.serve("/api/Common/GetAppVersion", answer(false));
    start(1);
    EXPECT_EQ(current(), "parlour.Page");
    EXPECT_EQ(server.requests(), std::vector<std::string>{"POST /api/Common/GetAppVersion {}"});
    EXPECT_EQ(bed.heard(), std::vector<std::string>{"pag7 Page"});
    // At x 0 right after opening, the page was placed directly and did not slide in.
    EXPECT_DOUBLE_EQ(root->currentPage()->x(), 0);
    EXPECT_TRUE(root->history().empty());
    EXPECT_FALSE(root->busyIcon());
    EXPECT_FALSE(app::GlobalState::instance().has(Portal::SETUP_URL));
}

TEST_F(VersionCheck, OnWindowsANewerVersionOpensTheUpdatePageWithTheInstallerAddress) {
    server.serve("/api/Common/GetAppVersion", answer(true, "http://127.0.0.1:9/releases/2.1.0"));
    start(1);
    EXPECT_EQ(current(), "update.Page");
    const auto& state = app::GlobalState::instance();
    // The address is the answer's folder plus the file name for the system: setup.exe here,
    // setup.deb on a Linux desktop and setup.apk on Android.
    EXPECT_EQ(state.get(Portal::SETUP_URL).toText(), "http://127.0.0.1:9/releases/2.1.0/setup.exe");
    EXPECT_EQ(state.get(Portal::SETUP_VERSION).toText(), "2.1.0");
    EXPECT_TRUE(RecordingExtension::calls.empty());
}

TEST_F(VersionCheck, OnALinuxDesktopANewerVersionOpensTheUpdatePageWithTheDebianPackage) {
    server.serve("/api/Common/GetAppVersion", answer(true, "http://127.0.0.1:9/releases/2.1.0"));
    // Number 2 stands for both Linux and Android; this flag is what separates the Debian package
    // from the extension's path.
    shell_test::TestRoot::onDesktop = true;
    start(2);
    EXPECT_EQ(current(), "update.Page");
    EXPECT_EQ(server.requests(), std::vector<std::string>{"POST /api/Common/GetAppVersion {}"});
    const auto& state = app::GlobalState::instance();
    EXPECT_EQ(state.get(Portal::SETUP_URL).toText(), "http://127.0.0.1:9/releases/2.1.0/setup.deb");
    EXPECT_EQ(state.get(Portal::SETUP_VERSION).toText(), "2.1.0");
    EXPECT_TRUE(RecordingExtension::calls.empty());
}

TEST_F(VersionCheck, OnWindowsTheDesktopAnswerChangesNothing) {
    server.serve("/api/Common/GetAppVersion", answer(true, "http://127.0.0.1:9/releases/2.1.0"));
    shell_test::TestRoot::onDesktop = false;
    start(1);
    EXPECT_EQ(current(), "update.Page");
    EXPECT_EQ(app::GlobalState::instance().get(Portal::SETUP_URL).toText(),
              "http://127.0.0.1:9/releases/2.1.0/setup.exe");
}

TEST_F(VersionCheck, OnAndroidTheExtensionUpdatesAndItsCancelEndsTheApplication) {
    server.serve("/api/Common/GetAppVersion", answer(true, "http://127.0.0.1:9/releases/2.1.0"));
    shell_test::TestRoot::version = "1.0.0";
    start(2);
    EXPECT_EQ(current(), "update.AndroidPage");
    // The order matters to the extension: address, file name, application name, the text for a
    // finished download, the installed version and the offered one.
    EXPECT_EQ(
        RecordingExtension::calls,
        std::vector<std::string>{
            "ane_update|http://127.0.0.1:9/releases/2.1.0/setup.apk|setup.apk|Orbilo|已经下载|1.0.0|2.1.0"});
    EXPECT_EQ(app::GlobalState::instance().get(Portal::SETUP_URL).toText(),
              "http://127.0.0.1:9/releases/2.1.0/setup.apk");

    std::vector<std::string> callback;
    com::update::ane::PeloraANEHelper::getInstance().setCallBack(
        [&](const std::string& code, const std::string&) { callback.push_back(code); });
    ASSERT_TRUE(RecordingExtension::last);
    // The first two codes must reach the callback without ending the application; quitting follows
    // the cancel code alone.
    RecordingExtension::last->report("UPDATE_ANE_SURE");
    RecordingExtension::last->report("ANE_GET_DEVICEID");
    EXPECT_FALSE(bed.loop.quitting());
    RecordingExtension::last->report("UPDATE_ANE_CANCEL");
    EXPECT_TRUE(bed.loop.quitting());
    EXPECT_EQ(callback,
              (std::vector<std::string>{"UPDATE_ANE_SURE", "ANE_GET_DEVICEID", "UPDATE_ANE_CANCEL"}));
}

TEST_F(VersionCheck, OniOSTheGuestPageOpensWithoutAskingAndElsewhereNothingOpens) {
    server.serve("/api/Common/GetAppVersion", answer(true, "x"));
    // The number is set and the root made by hand, without start(), so that the page has to be
    // there before the loop has run.
    shell_test::TestRoot::os = 3;
    root = bed.makeRoot();
    EXPECT_EQ(current(), "parlour.Page");
    bed.loop.runOnce(50);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(VersionCheck, AnOtherSystemAsksNothingAndShowsNoPage) {
    shell_test::TestRoot::os = 0;
    root = bed.makeRoot();
    // Lets the loop run briefly, so that a request sent by mistake would show up. start() would
    // wait for its whole limit here, since neither a page nor a request comes.
    bed.loop.runOnce(50);
    EXPECT_EQ(current(), "none");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(VersionCheck, AnAnswerThatIsNotASuccessLeavesTheWindowWithoutAPage) {
    server.serve("/api/Common/GetAppVersion", answer(false, "", 0));
    // No page appears in this case, so start() returns once the request is recorded and the busy
    // icon has gone.
    start(1);
    EXPECT_EQ(current(), "none");
    EXPECT_FALSE(root->busyIcon());
}

TEST_F(VersionCheck, AFailedCallShowsTheErrorPageWithItsTexts) {
    server.serve("/api/Common/GetAppVersion", answer(false, "", 2));
    start(1);
    ASSERT_EQ(current(), "error.Page");
    // State 2 appears in the text as the error number -2.
    EXPECT_EQ(label("error"), "错误：#-2，data state is Incorrectly.");
    EXPECT_EQ(label("method"), "方法：Common/GetAppVersion");
    EXPECT_FALSE(root->busyIcon());
}

TEST_F(VersionCheck, AStoppedServerShowsTheErrorPageWithTheTransportFailure) {
    server.stop();
    start(2);
    ASSERT_EQ(current(), "error.Page");
    // The number depends on how the connection fails, so just the start of the text is compared;
    // the rest is printed if the check fails.
    EXPECT_EQ(label("error").rfind("错误：#", 0), 0u) << label("error");
    EXPECT_EQ(label("method"), "方法：Common/GetAppVersion");
}

}  // namespace
