/*
 * Runs FileLoader against a local HTTP server and a temporary folder, then checks three things:
 * the events it dispatched, the files it left and the requests the server saw. Listeners copy fl1,
 * fl2 and fl3 into a shared list, and each test turns the loop until that list ends in fl2 or fl3.
 * The API address and the login token are static state of Server, so the fixture sets the address
 * and clears the token around each test. Listeners are added after the loader is constructed, so
 * the tests rely on its events coming once the loop runs.
 */
#include "orvex/data/cache/FileLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/data/provider/ApiTestServer.h"
#include "orvex/data/provider/StorageSandbox.h"
#include "orvex/events/OVEvent.h"
#include "orvex/net/Server.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"

namespace {

using orvex::data::cache::FileLoader;
using orvex::net::Server;
namespace fs = std::filesystem;

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The first term repeats every 256 bytes, while i / 977 adds one more every 977 bytes.
        // Losing a 64 KiB block therefore shifts the values after it by 67 or 68 instead of
        // leaving them equal.
        bytes[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    }
    return bytes;
}

// As the server reads it: without trailing blanks (the version is empty when the test
// program finds no application descriptor).
std::string agent() {
    std::string text = Server::userAgent();
    // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so everything is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A missing file and an empty one both give an empty string, so callers that must tell them apart
// look at the folder content too.
std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// One received event, reduced to what the tests compare. An fl3 leaves ratio and number at 0.
struct Report {
    std::string type;
    double ratio = 0;
    std::int64_t number = 0;  // fl1: the total, fl2: the bytes received
};

class FileLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Server::URL(api.apiURL());
        Server::removeToken();
    }
    void TearDown() override { Server::removeToken(); }

    void listen(FileLoader& loader) {
        for (const char* type : {"fl1", "fl2", "fl3"}) {
            loader.addEventListener(type, [this](platform::display::Event& e) {
                // A cast to a reference throws std::bad_cast when the event is of another class,
                // so a wrong event type cannot pass unnoticed.
                auto& event = dynamic_cast<orvex::events::OVEvent&>(e);
                Report report{event.type()};
                if (event.type() == "fl1") {
                    report.ratio = event.dataA.toNumber();
                    report.number = event.dataB.toInt();
                } else if (event.type() == "fl2") {
                    report.number = event.dataA.toInt();
                    // Taken inside the listener, because by the time the loop returns the file may
                    // already have been written.
                    fileAtCompletion = fs::exists(destination());
                }
                reports.push_back(report);
            });
        }
    }
    // An fl1 is only progress; fl2 and fl3 end a transfer.
    bool ended() const {
        return !reports.empty() && (reports.back().type == "fl2" || reports.back().type == "fl3");
    }
    bool runUntilEnded() {
        return loop.runUntil([this] { return ended(); }, 5000);
    }
    fs::path destination() const { return storage.path() / "Orbilo1.2.3.exe"; }
    std::vector<std::string> folderContent() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(storage.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    orvex_test::StorageSandbox storage;
    platform::Loop loop{platform::ClockKind::Virtual};
    orvex_test::ApiTestServer api;
    // Built on the loop, so it has to stay declared after it: members are destroyed in reverse
    // order, and the client goes first.
    platform::net::HttpClient client{loop};
    std::vector<Report> reports;
    // Starts as true so that an expectation of false holds only if the fl2 listener really ran.
    bool fileAtCompletion = true;
};

TEST_F(FileLoaderTest, ProgressThenCompletionThenTheFile) {
    // The odd 17 bytes keep the size off any round block boundary, so the last piece of the
    // transfer is a partial one.
    const std::string bytes = pattern(3 * 1024 * 1024 + 17);
    api.serveFile("/files/setup.exe", bytes);
    FileLoader loader(api.origin() + "/files/setup.exe", destination(), true);
    listen(loader);
    ASSERT_TRUE(runUntilEnded());

    ASSERT_GE(reports.size(), 2u);
    const Report& last = reports.back();
    EXPECT_EQ(last.type, "fl2");
    EXPECT_EQ(last.number, static_cast<std::int64_t>(bytes.size()));
    double before = 0;
    // Stops before the last report, which is the completion. Equal ratios in a row are accepted,
    // falling ones are not.
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) {
        ASSERT_EQ(reports[i].type, "fl1");
        EXPECT_GE(reports[i].ratio, before);
        before = reports[i].ratio;
    }
    const Report& finalProgress = reports[reports.size() - 2];
    EXPECT_DOUBLE_EQ(finalProgress.ratio, 1.0);
    EXPECT_EQ(finalProgress.number, static_cast<std::int64_t>(bytes.size()));

    EXPECT_FALSE(fileAtCompletion) << "the destination is written after the completion event";
    EXPECT_EQ(contentOf(destination()), bytes);
    // The destination must be the sole entry, so a temporary file left beside it would fail here.
    EXPECT_EQ(folderContent(), std::vector<std::string>{destination().filename().string()});
}

TEST_F(FileLoaderTest, APathIsAppendedToTheAPIBaseAndReplacesTheFormerFile) {
    api.reply("a/b.bin", orvex_test::Reply{200, "fresh bytes", "application/octet-stream"});
    {
        std::ofstream old(destination(), std::ios::binary);
        // 27 characters against the 11 of the new content: writing over the old file without
        // truncating it would leave a visible tail.
        old << "an older and longer content";
    }
    // Without the third argument the text is taken as a path below the API base; the other tests
    // pass true together with a full address.
    FileLoader loader("a/b.bin", destination());
    listen(loader);
    ASSERT_TRUE(runUntilEnded());
    ASSERT_EQ(api.requests().size(), 1u);
    EXPECT_EQ(api.requests().front().target, "/api/a/b.bin");
    EXPECT_EQ(contentOf(destination()), "fresh bytes");
}

TEST_F(FileLoaderTest, AFailureReportsOnceAndWritesNothing) {
    // Two kinds of failure: a server that answers 404, and a port where the connection itself is
    // expected to fail.
    for (const std::string& url :
         {api.origin() + "/files/missing.exe", std::string("http://127.0.0.1:1/x.exe")}) {
        // The list outlives the loader of the previous round, whose fl3 would otherwise end the
        // next wait at once.
        reports.clear();
        FileLoader loader(url, destination(), true);
        listen(loader);
        ASSERT_TRUE(runUntilEnded()) << url;
        ASSERT_EQ(reports.size(), 1u) << url;
        EXPECT_EQ(reports.front().type, "fl3");
        EXPECT_TRUE(folderContent().empty()) << url;
    }
}

TEST_F(FileLoaderTest, DestroyDuringTheTransferSilencesItAndLeavesNoFile) {
    api.reply("files/slow.bin", orvex_test::Reply{200, pattern(200000), "application/octet-stream"});
    api.hold("files/slow.bin");
    auto loader = std::make_unique<FileLoader>("files/slow.bin", destination());
    listen(*loader);
    // Waits until the request is parked in the server; destroying earlier could stop the loader
    // before anything was sent.
    ASSERT_TRUE(loop.runUntil([&] { return api.waiting("files/slow.bin") == 1; }, 5000));
    loader->destroy();
    EXPECT_FALSE(loader->loading());
    api.release("files/slow.bin");
    // The condition is never true, so the loop runs its whole time and the released reply gets its
    // chance to cause a late event.
    loop.runUntil([] { return false; }, 200);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(folderContent().empty());
}

TEST_F(FileLoaderTest, WithoutAnAddressNothingStarts) {
    FileLoader loader(std::nullopt, destination());
    listen(loader);
    EXPECT_FALSE(loader.loading());
    loop.runUntil([] { return false; }, 50);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(api.requests().empty());
}

TEST_F(FileLoaderTest, TheLoginsTokenGoesToTheAPIHostOnly) {
    orvex_test::ApiTestServer elsewhere;
    api.serveFile("/files/setup.exe", "here");
    elsewhere.serveFile("/files/setup.exe", "there");
    Server::addToken("Bearer", "secret");
    {
        FileLoader loader(api.origin() + "/files/setup.exe", destination(), true);
        listen(loader);
        ASSERT_TRUE(runUntilEnded());
    }
    // The fl2 of the first transfer would make ended() true before the second one starts.
    reports.clear();
    {
        FileLoader loader(elsewhere.origin() + "/files/setup.exe", destination(), true);
        listen(loader);
        ASSERT_TRUE(runUntilEnded());
    }
    ASSERT_EQ(api.requests().size(), 1u);
    ASSERT_EQ(elsewhere.requests().size(), 1u);
    EXPECT_EQ(api.requests().front().header("authorization"), "Bearer secret");
    EXPECT_EQ(api.requests().front().header("user-agent"), agent());
    EXPECT_FALSE(elsewhere.requests().front().hasHeader("authorization"));
    EXPECT_EQ(elsewhere.requests().front().header("user-agent"), agent());
    EXPECT_EQ(contentOf(destination()), "there");
}

}  // namespace
