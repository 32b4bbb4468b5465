/*
 * Checks that a file is handed to an external opener program as one argument, and that the
 * opener's exit status and a failed start are reported. The Opener fixture points the setting at a
 * small shell script, which records its arguments in a file; the tests start it, wait for its end
 * and then read that file.
 */
#include "platform/system/FileOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/TempDir.h"

namespace {

using platform::system::FileOpener;

// The opener's exit status, waiting up to two seconds for it to end.
std::optional<int> waitForExit(int pid) {
    for (int waited = 0; waited < 2000; waited += 10) {
        // Tests whether there is a status, not its value, so an exit with 0 ends the wait too.
        if (auto status = FileOpener::exitStatus(pid))
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// A missing file reads as an empty text.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Opener : public ::testing::Test {
protected:
    // A stand-in opener: writes its arguments, one a line, and exits with `status`.
    void install(int status) {
        // The quoted "$@" keeps each argument whole, so a name split at its blanks would show up
        // as several lines.
        dir.write("opener", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + (dir / "got").string() +
                                "\"\nexit " + std::to_string(status) + "\n");
        ::chmod((dir / "opener").c_str(), 0700);
    }
    test::TempDir dir;
    // Uses dir, so it has to be declared after it.
    test::ScopedEnv setting{FileOpener::SETTING, (dir.path() / "opener").string()};
};

TEST_F(Opener, TheFileIsTheOpenersOneArgumentEvenWithBlanksAndQuotes) {
    install(0);
    // The file need not exist, as the script just prints the name.
    const std::filesystem::path file = dir / "a b'; rm -rf x; \".deb";
    auto pid = FileOpener::start(file);
    ASSERT_TRUE(pid) << pid.error().message;
    EXPECT_EQ(waitForExit(pid.value()), 0);
    EXPECT_EQ(readText(dir / "got"), file.string() + "\n");
}

TEST_F(Opener, AFailingOpenerReportsItsStatusAndAMissingOneCannotStart) {
    install(3);
    auto pid = FileOpener::start(dir / "x.deb");
    ASSERT_TRUE(pid) << pid.error().message;
    EXPECT_EQ(waitForExit(pid.value()), 3);

    test::ScopedEnv missing(FileOpener::SETTING, (dir / "no-such-opener").string());
    auto none = FileOpener::start(dir / "x.deb");
    ASSERT_FALSE(none);
    // The message has to name the program that could not be started.
    EXPECT_NE(none.error().message.find("no-such-opener"), std::string::npos) << none.error().message;
}

TEST(OpenerSetting, XdgOpenUnlessTheSettingNamesAnother) {
    test::ScopedEnv unset(FileOpener::SETTING, "");
    EXPECT_EQ(FileOpener::program(), "xdg-open");
    test::ScopedEnv set(FileOpener::SETTING, "gdebi-gtk");
    EXPECT_EQ(FileOpener::program(), "gdebi-gtk");
}

}  // namespace
