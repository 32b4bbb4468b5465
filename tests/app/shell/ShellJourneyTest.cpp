// The shell's journeys through the whole application: orbilo-drive runs it headless
// against a real orbilo-server that announces a signed release (the scripts are in
// journeys/). Skipped when the build has not made the two programs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "app/shell/ShellServer.h"
#include "app/shell/TestRelease.h"
#include "platform/fs/Files.h"
#include "support/Programs.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using test::ProgramRun;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Turns each star into ".*" and escapes the other regex signs, so "size (*)" becomes "size
// \(.*\)". The star is tested first because it is the one sign with a meaning in a pattern.
// regex_match must cover the whole line, so a pattern without stars has to equal the line.
bool matches(const std::string& pattern, const std::string& line) {
    std::string expression;
    for (char c : pattern) {
        if (c == '*')
            expression += ".*";
        else if (std::string("\\^$.|?+()[]{}").find(c) != std::string::npos)
            expression += std::string("\\") + c;
        else
            expression += c;
    }
    return std::regex_match(line, std::regex(expression));
}

// The first expected line (in order) that the output lacks; empty when all are there.
std::string missingLine(const fs::path& expectFile, const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::istringstream wanted(readText(expectFile));
    // The position only moves forward: each pattern is searched from the line after the previous
    // match. Other output may stand between expected lines, but expected lines out of order are
    // reported, and two equal patterns need two output lines.
    std::size_t at = 0;
    for (std::string pattern; std::getline(wanted, pattern);) {
        if (pattern.empty())
            continue;
        while (at < lines.size() && !matches(pattern, lines[at])) ++at;
        if (at == lines.size())
            return pattern;
        ++at;
    }
    return {};
}

// A test calls publish() first, which sets publicKey, then startServer(), which sets api, then
// journey(), which hands both to the driver. The user agent test sets api itself and leaves
// publicKey empty.
class ShellJourney : public ::testing::Test {
protected:
    // GTEST_SKIP returns from here, so the folders are not made and the test body does not run
    // when a program is lacking.
    void SetUp() override {
        drive = test::builtProgram("orbilo-drive");
        server = test::builtProgram("orbilo-server");
        if (drive.empty() || server.empty())
            GTEST_SKIP() << "orbilo-drive or orbilo-server is not built";
        fs::create_directories(data);
        fs::create_directories(storage);
        fs::create_directories(work);
    }

    // Puts a signed release of `version` on the server: setup.exe is the test
    // installer; `tampered` changes setup.exe and setup.deb after signing.
    void publish(const std::string& version, bool tampered = false) {
        const fs::path folder = data / "releases" / version;
        fs::create_directories(folder);
        std::ofstream(folder / "setup.exe", std::ios::binary) << shell_test::release::installer();
        std::ofstream(folder / "setup.deb", std::ios::binary) << package();
        std::ofstream(folder / "setup.apk", std::ios::binary) << "an Android package";
        const fs::path key = scratch / "release.key";
        ASSERT_EQ(run({server.string(), "keygen", "--key", key.string()}).status, 0);
        publicKey = readText(key.string() + ".pub");
        // Cuts the trailing blanks and line ends: in "ab12\n" the last other character is at 3, so
        // the text is erased from 4 on. A text of blanks only gives npos + 1, which is 0, and
        // becomes empty.
        publicKey.erase(publicKey.find_last_not_of(" \n") + 1);
        ASSERT_EQ(
            run({server.string(), "sign-release", "--key", key.string(), "--dir", folder.string()}).status,
            0);
        // Appending after sign-release leaves the signatures made for the old bytes. The changed
        // setup.exe is still a runnable script that writes the marker, so a missing marker shows
        // that it was not started. setup.apk stays as signed.
        if (tampered) {
            std::ofstream(folder / "setup.exe", std::ios::binary | std::ios::app) << "echo changed\n";
            std::ofstream(folder / "setup.deb", std::ios::binary | std::ios::app) << "changed";
        }
        ASSERT_EQ(
            run({server.string(), "setting", "--data", data.string(), "release.version", version}).status, 0);
    }

    void startServer() {
        serving = std::make_unique<test::BackgroundProgram>(
            std::vector<std::string>{server.string(), "--port", "0", "--data", data.string(), "--quiet"},
            scratch / "server.log");
        const std::string line = serving->waitForLine("listening on");
        std::smatch port;
        ASSERT_TRUE(std::regex_search(line, port, std::regex("listening on [^ :]+:([0-9]+)")))
            << readText(scratch / "server.log");
        api = "http://127.0.0.1:" + port[1].str() + "/api/";
    }

    static std::string package() { return "!<arch>\ndebian-binary   a package of the test release\n"; }

    // A stand-in for the desktop's opener: writes the arguments it got to opened().
    std::string opener() {
        // The path of opened() is written into the script's text, so the script needs no
        // environment of its own. It records the argument count and the first argument, as in
        // "1:/some/file", and needs the execute permission set below.
        const fs::path program = scratch / "opener";
        std::ofstream(program) << "#!/bin/sh\necho \"$#:$1\" > \"" << opened().string() << "\"\n";
        fs::permissions(program, fs::perms::owner_all);
        return program.string();
    }
    fs::path opened() const { return work / "opened"; }

    ProgramRun journey(const std::string& name, const std::string& os,
                       std::map<std::string, std::string> env = {}) {
        // A sanitizer build's programs: the journey judges their behaviour, not their leaks at exit.
        const char* asan = std::getenv("ASAN_OPTIONS");
        // Keeps the options of the calling environment and adds one: "a=1" becomes
        // "a=1:detect_leaks=0", while an unset or empty variable gives "detect_leaks=0" without a
        // leading colon.
        env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
        // These SDL drivers need neither a screen nor a sound device. The assignments from here to
        // the marker replace entries of the same name that a test passed in env.
        env["SDL_VIDEODRIVER"] = "offscreen";
        env["SDL_AUDIODRIVER"] = "dummy";
        env["ORBILO_RELEASE_PUBLIC_KEY"] = publicKey;
        // The test installer reads its output path from this variable, which is how marker()
        // learns whether it ran.
        env[std::string(shell_test::release::MARKER_SETTING)] = marker().string();
        const fs::path script = fs::path(ORBILO_SOURCE_DIR) / "tests/app/shell/journeys" / (name + ".drive");
        ProgramRun done =
            test::runProgram({drive.string(), "--app", ORBILO_SOURCE_DIR, "--storage", storage.string(),
                              "--api", api, "--os", os, "--events", script.string()},
                             env, work, 90);
        const fs::path expect = fs::path(ORBILO_SOURCE_DIR) / "tests/app/shell/journeys" / (name + ".expect");
        const std::string missing = missingLine(expect, done.out);
        // A non-fatal check, so the run is still returned and the test can go on to judge its
        // status and error output.
        EXPECT_TRUE(missing.empty()) << "output lacks: " << missing << "\n" << done.out << done.err;
        return done;
    }

    ProgramRun run(const std::vector<std::string>& arguments) {
        return test::runProgram(arguments, {}, scratch, 30);
    }

    fs::path marker() const { return work / "installer-started"; }
    // The installer runs on after the application ended: give it a moment.
    std::string markerText(int waitMs = 4000) const {
        // Looks every 20 ms and returns at the first text found; 300 ms means 15 looks. An empty
        // file counts as not yet written, because the shell creates the file of a redirection
        // before echo fills it.
        for (int waited = 0; waited < waitMs; waited += 20) {
            if (fs::exists(marker()) && !readText(marker()).empty())
                return readText(marker());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "no marker";
    }

    // temp must stay the first member: the paths below are initialised from it in order of
    // declaration. Destruction runs the other way, so serving goes first and the folder last.
    test::TempDir temp;
    fs::path scratch = temp.path();
    fs::path data = temp / "server-data";
    fs::path storage = temp / "storage";
    fs::path work = temp / "work";
    fs::path drive, server;
    std::string publicKey;
    std::string api;
    std::unique_ptr<test::BackgroundProgram> serving;
};

// Where the application is expected to quit by itself, the tests want status 1 together with this
// message. Status 0 is what they want where the script runs to its end.
const char* const ENDED = "orbilo-drive: the application ended before the script did (at line ";

TEST_F(ShellJourney, OnWindowsTheSignedInstallerIsFetchedStartedAndTheApplicationEnds) {
    publish("2.1.0");
    startServer();
    const ProgramRun done = journey("windows-update", "Windows 10");
    EXPECT_EQ(done.status, 1) << done.err;
    EXPECT_NE(done.err.find(ENDED), std::string::npos) << done.err;
    EXPECT_EQ(markerText(), "0\n");  // started, without arguments
    // The stored file must equal the published installer byte for byte, under a name made from the
    // version.
    EXPECT_EQ(readText(storage / "Orbilo2.1.0.exe"), shell_test::release::installer());
}

TEST_F(ShellJourney, ATamperedInstallerIsNotStarted) {
    publish("2.1.0", true);
    startServer();
    const ProgramRun done = journey("tampered-installer", "Windows 10");
    EXPECT_EQ(done.status, 0) << done.err;
    // A short wait, since the marker is expected to stay away and the whole time is then spent.
    EXPECT_EQ(markerText(300), "no marker");
}

TEST_F(ShellJourney, OnALinuxDesktopTheSignedPackageIsHandedToTheOpenerAndTheApplicationEnds) {
    publish("2.1.0");
    startServer();
    const ProgramRun done = journey("linux-update", "Linux 6.1.0-18-amd64 x86_64",
                                    {{"ORBILO_DESKTOP", "1"}, {"ORBILO_FILE_OPENER", opener()}});
    EXPECT_EQ(done.status, 1) << done.err;
    EXPECT_NE(done.err.find(ENDED), std::string::npos) << done.err;
    // The leading 1 is the argument count: the opener gets the stored package's path as a single
    // argument.
    EXPECT_EQ(readText(opened()), "1:" + (storage / "Orbilo2.1.0.deb").string() + "\n");
    EXPECT_EQ(readText(storage / "Orbilo2.1.0.deb"), package());
    EXPECT_EQ(markerText(300), "no marker");  // the Windows installer is not involved
}

TEST_F(ShellJourney, ATamperedPackageIsNotHandedToTheOpener) {
    publish("2.1.0", true);
    startServer();
    const ProgramRun done = journey("tampered-package", "Linux 6.1.0-18-amd64 x86_64",
                                    {{"ORBILO_DESKTOP", "1"}, {"ORBILO_FILE_OPENER", opener()}});
    EXPECT_EQ(done.status, 0) << done.err;
    // The opener writes this file whenever it is started, so its absence shows that the opener was
    // not run.
    EXPECT_FALSE(fs::exists(opened()));
}

TEST_F(ShellJourney, TheUserAgentNamesTheSystemGivenToTheDriverExactly) {
    // Canned answers replace orbilo-server here, as the test needs the headers of the requests. No
    // new version is announced, so the application goes on past the check and sends further calls.
    shell_test::ShellServer answers;
    answers.serve(
        "/api/Common/GetAppVersion",
        R"({"State":1,"Data":{"HaveNewVersion":false,"VersionFileURL":"","Version":""},"Message":""})");
    api = answers.apiURL();
    const ProgramRun done = journey("user-agent", "Windows 10");
    EXPECT_EQ(done.status, 0) << done.err;
    const auto agents = answers.userAgents();  // the version check, then the guest page's calls
    // Without this check, the loop below would pass on an empty list.
    ASSERT_FALSE(agents.empty());
    for (const std::string& agent : agents) EXPECT_EQ(agent, "vantu (Windows 10) Quor 1.0.0");
}

TEST_F(ShellJourney, OnAndroidTheExtensionGetsItsSixTextsAndTheCancelEndsTheApplication) {
    publish("2.1.0");
    startServer();
    const ProgramRun done = journey("android-update", "Linux 6.1.0 aarch64",
                                    {{"ORBILO_UPDATE_ANSWER", "cancel"}, {"ORBILO_DESKTOP", "0"}});
    EXPECT_EQ(done.status, 1) << done.err;
    EXPECT_NE(done.err.find(ENDED), std::string::npos) << done.err;
    const std::string texts =
        "trace ane_update \"" + api.substr(0, api.size() - 5) +
        "/releases/2.1.0/setup.apk\" \"setup.apk\" \"Orbilo\" \"已经下载\" \"1.0.0\" \"2.1.0\"";
    EXPECT_NE(done.out.find(texts), std::string::npos) << done.out;
    EXPECT_EQ(markerText(300), "no marker");
}

}  // namespace
