/*
 * Checks the small system services: the OS description, the version number from the application
 * descriptor, exit, clipboard, trace and desktop setting. Settings are environment variables,
 * changed through ScopedEnv for the length of a block or test and read again at each call.
 */
#include "platform/system/System.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include "platform/loop/Loop.h"
#include "platform/system/Trace.h"
#include "support/TempDir.h"

namespace sys = platform::system;

TEST(System, OsDescriptionNamesSystemReleaseAndMachine) {
    struct utsname info {};
    ASSERT_EQ(uname(&info), 0);
    std::string text = sys::osDescription();
    // rfind() with position 0 matches at the very start or not at all, so the text must begin with
    // the system's name.
    EXPECT_EQ(text.rfind(info.sysname, 0), 0u);
    EXPECT_NE(text.find(info.release), std::string::npos);
    EXPECT_NE(text.find(info.machine), std::string::npos);
}

TEST(System, VersionNumberComesFromTheDescriptor) {
    test::TempAppDirs dirs;
    // No descriptor can be found yet, which is an error and not an empty version. The later call
    // succeeds in the same process, so this failure must not be remembered.
    auto missing = sys::applicationVersion();
    EXPECT_FALSE(missing);

    test::TempDir app;
    app.write(
        "application.xml",
        "<?xml version=\"1.0\"?><application><id>x</id><versionNumber>2.3.4</versionNumber></application>");
    test::ScopedEnv env("ORBILO_APP_DIR", app.path().string());
    auto version = sys::applicationVersion();
    ASSERT_TRUE(version) << version.error().message;
    EXPECT_EQ(version.value(), "2.3.4");
}

TEST(System, BrokenDescriptorsAreClearErrors) {
    test::TempDir dir;
    // The closing tag lacks its last character, whereas the second file is well formed and merely
    // has no version element. The two cases need different messages.
    dir.write("broken.xml", "<application><versionNumber>1.0</application");
    dir.write("empty.xml", "<application><name>Orbilo</name></application>");
    auto broken = sys::readVersionNumber((dir / "broken.xml").string());
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().message.find("not valid XML"), std::string::npos);
    auto empty = sys::readVersionNumber((dir / "empty.xml").string());
    ASSERT_FALSE(empty);
    EXPECT_NE(empty.error().message.find("no versionNumber"), std::string::npos);
}

TEST(System, TheProjectDescriptorHasAVersion) {
    auto version = sys::readVersionNumber(std::string(ORBILO_SOURCE_DIR) + "/application.xml");
    ASSERT_TRUE(version);
    EXPECT_FALSE(version.value().empty());
}

TEST(System, ExitEndsTheLoopWithTheCode) {
    platform::Loop loop;
    // Runs once the loop does. The code comes back from run() and the process goes on.
    loop.post([] { sys::exit(3); });
    EXPECT_EQ(loop.run(), 3);
}

TEST(System, ClipboardWithoutAWindowStaysInProcess) {
    sys::setClipboardText("复制");
    EXPECT_EQ(sys::clipboardText(), "复制");
}

TEST(System, TraceIsOneLine) {
    std::string got;
    // The sink writes to a local variable by reference, so the previous one must be restored
    // before this test returns.
    auto previous = sys::setTraceSink([&](std::string_view line) { got = line; });
    sys::trace("two\nlines");
    sys::setTraceSink(previous);
    EXPECT_EQ(got, "two lines");
}

TEST(System, TheDescriptionSettingReplacesTheSystemsOwnExactly) {
    const std::string own = sys::systemOsDescription();
    {
        test::ScopedEnv set(sys::OS_DESCRIPTION_SETTING, "Windows 10");
        EXPECT_EQ(sys::osDescription(), "Windows 10");
        EXPECT_EQ(sys::systemOsDescription(), own);
    }
    {
        // The blanks at both ends are kept, as the setting is not trimmed.
        test::ScopedEnv set(sys::OS_DESCRIPTION_SETTING, " iPhone OS 17 ");
        EXPECT_EQ(sys::osDescription(), " iPhone OS 17 ");
    }
    // An empty setting is treated like none.
    test::ScopedEnv empty(sys::OS_DESCRIPTION_SETTING, "");
    EXPECT_EQ(sys::osDescription(), own);
}

TEST(System, ADesktopBuildIsADesktopUnlessTheSettingSaysOtherwise) {
    EXPECT_TRUE(sys::builtForDesktop());
    struct Case {
        const char* setting;
        bool desktop;
    };
    // Only the listed words for no switch the desktop off; an empty value leaves the build's own
    // answer.
    for (const Case& c : {Case{"", true}, Case{"1", true}, Case{"yes", true}, Case{"0", false},
                          Case{"false", false}, Case{"no", false}}) {
        test::ScopedEnv set(sys::DESKTOP_SETTING, c.setting);
        // The quotes make the empty setting visible in a failure message.
        EXPECT_EQ(sys::desktop(), c.desktop) << '"' << c.setting << '"';
    }
}
