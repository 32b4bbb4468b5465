/*
 * Checks how an update is fetched, verified against its signature and started, from the progress
 * figures up to the end of the program. A local server offers the installer and its signature,
 * global state tells the page the version and address, and the page then downloads both and polls
 * for them. Two clocks are at work: downloads and spawned processes run in real time, while the
 * page's own timers move when a test advances the loop. A test therefore announces a release,
 * opens the page, waits for the download and then advances the clock by one poll.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "Portal.h"
#include "app/GlobalState.h"
#include "app/shell/ShellBed.h"
#include "app/shell/ShellServer.h"
#include "app/shell/TestRelease.h"
#include "orvex/net/Server.h"
#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "pages/update/Page.h"
#include "platform/display/AnimatedBitmap.h"
#include "platform/fs/Files.h"
#include "platform/signature/ReleaseKey.h"
#include "platform/system/FileOpener.h"
#include "support/TempDir.h"

namespace {

using pages::update::Page;
namespace release = shell_test::release;

TEST(UpdateProgress, ShowsWholePercentsAndFillsTheRingOver40Frames) {
    struct Case {
        double ratio;
        int percent;
        int frame;
    };
    // Both figures are rounded down: 0.999 gives 99 percent and frame 39 (0.999 * 40 = 39.96), and
    // 0.0249 gives 2 percent but still frame 0 (0.996). Frame 40 is thus kept for a finished
    // download.
    for (const Case& c : {Case{0.999, 99, 39}, Case{0.01, 1, 0}, Case{0, 0, 0}, Case{0.5, 50, 20},
                          Case{1, 100, 40}, Case{0.0249, 2, 0}, Case{0.03, 3, 1}})
        EXPECT_EQ(Page::progressOf(c.ratio), std::make_pair(c.percent, c.frame)) << c.ratio;
    // Not a number, as 0 / 0 would give, must count as no progress, since converting it to an
    // integer is undefined.
    EXPECT_EQ(Page::progressOf(std::nan("")), std::make_pair(0, 0));
}

TEST(UpdateVersion, OnlyPlainVersionsNameTheInstallerFile) {
    EXPECT_EQ(Page::installerFileName("2.1.0"), "Orbilo2.1.0.exe");
    EXPECT_EQ(Page::installerFileName("2.1.0", Page::Kind::DebianPackage), "Orbilo2.1.0.deb");
    EXPECT_EQ(Page::kindOf("http://h/releases/2.1.0/setup.deb"), Page::Kind::DebianPackage);
    // The end of the address decides: a folder called setup.deb does not make a package of the
    // setup.exe inside it, and "deb" without its dot is no file extension.
    for (const char* program : {"http://h/releases/2.1.0/setup.exe", "http://h/setup.deb/setup.exe", "", "deb"})
        EXPECT_EQ(Page::kindOf(program), Page::Kind::Program) << program;
    for (const char* plain : {"2.1.0", "1.0.0-rc.1", "3.0+build_7"})
        EXPECT_TRUE(Page::isPlainVersion(plain)) << plain;
    // The version becomes part of a file name, so path separators of either kind, spaces,
    // characters outside ASCII and an empty text are all refused.
    for (const char* bad : {"", "../2.1.0", "2.1/0", "2.1\\0", "2 1", "版本"})
        EXPECT_FALSE(Page::isPlainVersion(bad)) << bad;
}

class UpdatePage : public ::testing::Test {
protected:
    // The marker's path goes into the environment because a spawned installer inherits it and
    // learns there where to write.
    UpdatePage() {
        orvex::net::Server::URL(server.apiURL());
        root = bed.makeRoot();
        ::setenv(std::string(release::MARKER_SETTING).c_str(), marker().c_str(), 1);
    }
    ~UpdatePage() override {
        ::unsetenv(std::string(release::MARKER_SETTING).c_str());
        // Reaps the children that have already ended, without blocking. waitpid gives 0 while the
        // rest still run and -1 when there are none, and both end the loop.
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    }
    std::filesystem::path marker() const { return folder / "marker"; }
    // Puts a release on the server and its version and address into global state, which is why the
    // tests call it before open(). An empty signature leaves the .sig file off the server, so that
    // request fails.
    void announce(const std::string& version, const std::string& installer, const std::string& signature,
                  const std::string& file = "setup.exe") {
        const std::string folderPath = "/releases/" + version;
        server.serve(folderPath + "/" + file, installer, "application/octet-stream");
        if (!signature.empty())
            server.serve(folderPath + "/" + file + ".sig", signature, "application/octet-stream");
        app::GlobalState::instance().set(Portal::SETUP_VERSION, version);
        app::GlobalState::instance().set(Portal::SETUP_URL, server.origin() + folderPath + "/" + file);
    }
    Page* open() {
        root->sendEvent("pag1", false, "update.Page");
        return dynamic_cast<Page*>(root->currentPage());
    }
    // Waits (real time) for the downloads, then lets the 500 ms checks run on the virtual clock.
    void download(Page* page) {
        // The signature counts as settled when its file exists or its download has failed; without
        // the second case a release lacking a signature would wait out the whole 5 seconds. A
        // timeout is not reported here but shows in the expectations of the test.
        bed.loop.runUntil(
            [&] {
                return platform::fs::exists(page->destination()) &&
                       (platform::fs::exists(page->destination().string() + ".sig") ||
                        page->signatureFailed());
            },
            5000);
        bed.loop.runOnce(20);
    }
    std::string label(Page* page, const char* name) const {
        auto* field = dynamic_cast<orvex::ui::elements::label::Label*>(page->findChild(name));
        // The fallback text makes a missing label fail the comparison instead of crashing, also
        // where an empty text is expected.
        return field ? field->getText() : "no label";
    }
    // Whether the installer ran and wrote its marker (a spawned installer does so at once).
    bool markerWritten(platform::Millis waitMs = 3000) {
        return bed.loop.runUntil(
            [&] {
                // An empty marker does not count yet, because a shell creates the file of a
                // redirection before anything is written to it.
                auto text = platform::fs::readFile(marker());
                return text && !text.value().empty();
            },
            waitMs);
    }

    // Members are built from top to bottom and destroyed in reverse, so the folders and the key
    // setting are in place before the server and the bed exist and outlast them both.
    test::TempAppDirs dirs;
    test::TempDir folder;
    test::ScopedEnv key{platform::signature::ReleaseKey::SETTING, std::string(release::PUBLIC_KEY)};
    shell_test::ShellServer server;
    shell_test::ShellBed bed;
    shell_test::TestRoot* root = nullptr;
};

TEST_F(UpdatePage, FetchesTheInstallerNamedAfterTheVersionChecksItStartsItAndEnds) {
    announce("2.1.0", release::installer(), release::signature());
    Page* page = open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->destination(), dirs.storageDir() / "Orbilo2.1.0.exe");
    EXPECT_EQ(label(page, "ratio"), "0%");
    download(page);
    EXPECT_EQ(label(page, "ratio"), "100%");
    auto* circle = dynamic_cast<orvex::ui::elements::picture::Picture*>(page->findChild("circle"));
    ASSERT_TRUE(circle);
    auto* ring = dynamic_cast<platform::display::AnimatedBitmap*>(circle->stateAt(1));
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->currentFrame(), 40);

    EXPECT_FALSE(bed.loop.quitting());
    // The files are complete by now, but the page notices them at its next poll, so one poll
    // interval on the virtual clock makes it check, start the installer and quit.
    bed.loop.advance(Page::POLL_MS);
    EXPECT_TRUE(bed.loop.quitting());
    ASSERT_TRUE(markerWritten());
    EXPECT_EQ(platform::fs::readFile(marker()).value(), "0\n");  // started without arguments
    EXPECT_EQ(platform::fs::readFile(page->destination()).value(), release::installer());
    auto requests = server.requests();
    // The two downloads may reach the server in either order, so the list is sorted before it is
    // compared.
    std::sort(requests.begin(), requests.end());
    EXPECT_EQ(requests, (std::vector<std::string>{"GET /releases/2.1.0/setup.exe",
                                                  "GET /releases/2.1.0/setup.exe.sig"}));
}

TEST_F(UpdatePage, DoesNotStartATamperedInstallerAndSaysSo) {
    // The signature belongs to the unchanged installer, so the one appended line is enough to make
    // the check fail.
    announce("2.1.0", release::installer() + "echo tampered\n", release::signature());
    Page* page = open();
    download(page);
    bed.loop.advance(Page::POLL_MS);
    EXPECT_FALSE(bed.loop.quitting());
    EXPECT_EQ(label(page, "notice"), Page::NOT_VERIFIED_TEXT);
    EXPECT_FALSE(page->polling());
    // Nothing is expected to arrive here, so the wait is short: each such check costs its full
    // time when it passes.
    EXPECT_FALSE(markerWritten(200));
}

TEST_F(UpdatePage, DoesNotStartAnInstallerWithoutSignature) {
    announce("2.1.0", release::installer(), "");
    Page* page = open();
    download(page);
    bed.loop.advance(Page::POLL_MS);
    EXPECT_FALSE(bed.loop.quitting());
    EXPECT_EQ(label(page, "notice"), Page::NOT_VERIFIED_TEXT);
    EXPECT_FALSE(markerWritten(200));
}

TEST_F(UpdatePage, RefusesAVersionThatIsNoFileNameBeforeFetchingAnything) {
    announce("../../evil", release::installer(), release::signature());
    Page* page = open();
    // Gives a wrongly started request real time to reach the server before the empty list is
    // checked.
    bed.loop.runOnce(50);
    EXPECT_EQ(label(page, "notice"), Page::BAD_VERSION_TEXT);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdatePage, AFailedDownloadKeepsTheLastProgress) {
    // The address is set without serving any file, so both requests reach the server and fail.
    // announce() would have served the installer.
    app::GlobalState::instance().set(Portal::SETUP_VERSION, "2.1.0");
    app::GlobalState::instance().set(Portal::SETUP_URL, server.origin() + "/releases/2.1.0/setup.exe");
    Page* page = open();
    bed.loop.runUntil([&] { return server.requests().size() == 2; }, 3000);
    bed.loop.runOnce(50);
    // Two poll intervals show that the polling has ended and does not change the label or the
    // notice later on.
    bed.loop.advance(2 * Page::POLL_MS);
    EXPECT_EQ(label(page, "ratio"), "0%");
    EXPECT_FALSE(page->polling());
    EXPECT_EQ(label(page, "notice"), "");
    EXPECT_FALSE(platform::fs::exists(page->destination()));
}

// The Debian package of a Linux desktop: checked, then handed to the desktop's
// opener, here a stand-in that records what it got and exits with a set status.
class PackageUpdate : public UpdatePage {
protected:
    PackageUpdate() {
        // The script writes its argument count and first argument, so "1:" and a path prove that
        // exactly one argument came. Its exit status is read from the environment and is 0 unless
        // a test sets it. The file needs the execute permission given below to be started
        // directly.
        folder.write("opener", "#!/bin/sh\necho \"$#:$1\" > \"" + opened().string() + "\"\nexit " +
                                   "${ORBILO_TEST_OPENER_STATUS:-0}\n");
        ::chmod((folder / "opener").c_str(), 0700);
    }
    std::filesystem::path opened() const { return folder / "opened"; }
    // Lets the 100 ms watch of the opener run on the virtual clock while the opener runs in real time.
    void watchOpener(Page* page) {
        // Each round gives the opener 10 ms of real time and the page a tenth of a watch interval,
        // so ten rounds make one check. The limit of 200 rounds keeps a stuck opener from hanging
        // the test.
        for (int i = 0; i < 200 && page->watchingOpener() && !bed.loop.quitting(); ++i) {
            bed.loop.runOnce(10);
            bed.loop.advance(Page::OPENER_WATCH_MS / 10);
        }
    }
    // Initialised before the constructor's body runs, so the setting names the script's path
    // shortly before the script is written there.
    test::ScopedEnv opener{platform::system::FileOpener::SETTING, (folder / "opener").string()};
};

TEST_F(PackageUpdate, FetchesTheSignedPackageHandsItToTheOpenerAndEnds) {
    announce("2.1.0", release::installer(), release::signature(), "setup.deb");
    Page* page = open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->kind(), Page::Kind::DebianPackage);
    EXPECT_EQ(page->destination(), dirs.storageDir() / "Orbilo2.1.0.deb");
    download(page);
    bed.loop.advance(Page::POLL_MS);
    // A package takes one step more than a program: the page has started the opener but stays open
    // until it knows how that ended.
    EXPECT_TRUE(page->watchingOpener());
    EXPECT_FALSE(bed.loop.quitting());
    watchOpener(page);
    EXPECT_TRUE(bed.loop.quitting());
    EXPECT_EQ(platform::fs::readFile(opened()).valueOr(""), "1:" + page->destination().string() + "\n");
    EXPECT_EQ(platform::fs::readFile(page->destination()).value(), release::installer());
    EXPECT_FALSE(markerWritten(100));  // the package itself is never run
    auto requests = server.requests();
    std::sort(requests.begin(), requests.end());
    EXPECT_EQ(requests, (std::vector<std::string>{"GET /releases/2.1.0/setup.deb",
                                                  "GET /releases/2.1.0/setup.deb.sig"}));
}

TEST_F(PackageUpdate, ATamperedPackageIsNotHandedOverAndThePageSaysWhy) {
    announce("2.1.0", release::installer() + "tampered", release::signature(), "setup.deb");
    Page* page = open();
    download(page);
    bed.loop.advance(Page::POLL_MS);
    EXPECT_FALSE(page->watchingOpener());
    bed.loop.runOnce(100);
    EXPECT_FALSE(bed.loop.quitting());
    EXPECT_EQ(label(page, "notice"), Page::NOT_VERIFIED_TEXT);
    EXPECT_FALSE(platform::fs::exists(opened()));
}

TEST_F(PackageUpdate, WhenNothingCanOpenThePackageThePageSaysWhereTheCheckedPackageLies) {
    // The opener inherits this setting and exits with 3 after recording its argument, so the page
    // sees a failure although the opener did run.
    test::ScopedEnv failing("ORBILO_TEST_OPENER_STATUS", "3");  // xdg-open: no method available
    announce("2.1.0", release::installer(), release::signature(), "setup.deb");
    Page* page = open();
    download(page);
    bed.loop.advance(Page::POLL_MS);
    watchOpener(page);
    EXPECT_FALSE(bed.loop.quitting());
    EXPECT_FALSE(page->watchingOpener());
    EXPECT_TRUE(platform::fs::exists(opened()));
    EXPECT_EQ(label(page, "notice"), std::string(Page::NOT_OPENED_TEXT) + page->destination().string());
}

TEST_F(PackageUpdate, WithoutAnOpenerToStartThePageSaysWhereTheCheckedPackageLies) {
    // Replaces the fixture's setting with a path where no file exists. Starting fails at once, so
    // the notice is there after a single poll and no watch begins.
    test::ScopedEnv missing(platform::system::FileOpener::SETTING, (folder / "no-opener").string());
    announce("2.1.0", release::installer(), release::signature(), "setup.deb");
    Page* page = open();
    download(page);
    bed.loop.advance(Page::POLL_MS);
    EXPECT_FALSE(page->polling());
    EXPECT_FALSE(page->watchingOpener());
    EXPECT_FALSE(bed.loop.quitting());
    EXPECT_EQ(label(page, "notice"), std::string(Page::NOT_OPENED_TEXT) + page->destination().string());
}

TEST_F(PackageUpdate, AnOpenerStillAtWorkAfterItsGraceTimeCountsAsHandedOver) {
    folder.write("opener", "#!/bin/sh\nsleep 30\n");
    announce("2.1.0", release::installer(), release::signature(), "setup.deb");
    Page* page = open();
    download(page);
    bed.loop.advance(Page::POLL_MS);
    // Stops one watch interval short of the grace time, where the page must still wait. The next
    // interval completes it, and the page quits while the opener still sleeps.
    bed.loop.advance(Page::OPENER_GRACE_MS - Page::OPENER_WATCH_MS);
    EXPECT_FALSE(bed.loop.quitting());
    bed.loop.advance(Page::OPENER_WATCH_MS);
    EXPECT_TRUE(bed.loop.quitting());
}

}  // namespace
