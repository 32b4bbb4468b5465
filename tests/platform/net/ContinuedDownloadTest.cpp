// HttpClient::continueDownload against a cpp-httplib server on 127.0.0.1: the caller's
// placer puts each answer's body after the bytes the file holds, in their place, or
// nowhere; what arrived stays after a failure; a file that cannot be written says why.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TestHttpServer.h"
#include "support/TempDir.h"

namespace {

using namespace platform;
using namespace platform::net;

// Reads in binary, so the bytes are compared just as the transfer left them. A file that cannot be
// opened gives an empty string, the same as an empty file.
std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What one transfer came to. Either callback makes ended() true; both optionals stay empty when
// time runs out, so tests assert the one they need before reading it.
struct Ending {
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;
    std::string headSeen;
    bool ended() const { return response || failure; }
};

class ContinuedDownloadTest : public ::testing::Test {
protected:
    // The ranges are answered by the handlers, not by the library.
    void SetUp() override {
        // The library parses the Range header into request.ranges and would apply it to the body
        // set here. The request asks for bytes=4- and this body is only the four bytes from 4 to
        // 7, so that range would start past its end; clearing it lets the 206 go out as written.
        http.server().Get("/rest", [](const httplib::Request& request, httplib::Response& reply) {
            const_cast<httplib::Request&>(request).ranges.clear();
            reply.status = 206;
            reply.set_header("Content-Range", "bytes 4-7/8");
            reply.set_header("ETag", "\"v1\"");
            reply.set_content("BBBB", "video/mp4");
        });
        http.server().Get("/cut", [](const httplib::Request& request, httplib::Response& reply) {
            const_cast<httplib::Request&>(request).ranges.clear();
            // Announces 1048576 bytes but delivers six: the first call, at offset 0, writes
            // CCCCCC, the next comes with offset 6 and returns false, which ends the connection
            // short of the announced length.
            reply.set_content_provider(1 << 20, "video/mp4",
                                       [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                           if (offset > 0)
                                               return false;  // the connection drops
                                           sink.write("CCCCCC", 6);
                                           return true;
                                       });
        });
        http.start();
    }

    Ending run(const std::string& path, const std::filesystem::path& file, BodyPlacement placement) {
        Ending ending;
        HttpHandlers handlers;
        handlers.done = [&](HttpResponse& response) { ending.response = std::move(response); };
        handlers.failed = [&](const HttpFailure& failure) { ending.failure = failure; };
        HttpTransfer transfer = client.continueDownload(
            HttpRequest{HttpMethod::Get, http.url(path), {{"Range", "bytes=4-"}}, {}}, file.string(),
            [&](const HttpResponse& head) {
                ending.headSeen = std::to_string(head.status) + " " + head.header("ETag");
                return placement;
            },
            std::move(handlers));
        // EXPECT, since the ASSERT macros need a function that returns void. The callbacks write
        // to ending by reference, so the loop has to run before it is returned.
        EXPECT_TRUE(loop.runUntil([&] { return ending.ended(); }, 10000));
        return ending;
    }

    // Members are destroyed in reverse order: client goes before the loop it was built on, and the
    // server outlasts both.
    nettest::TestHttpServer http;
    Loop loop{ClockKind::Real};
    HttpClient client{loop};
    test::TempDir folder;
};

TEST_F(ContinuedDownloadTest, ThePlacerPutsTheBodyAfterTheBytesHeldInTheirPlaceOrNowhere) {
    const struct {
        BodyPlacement placement;
        std::string file;
        bool refused;
    } cases[] = {
        {BodyPlacement::Append, "AAAABBBB", false},
        {BodyPlacement::Restart, "BBBB", false},
        {BodyPlacement::Refuse, "AAAA", true},
    };
    for (const auto& c : cases) {
        const std::filesystem::path file = folder.path() / "video.part";
        // Written anew for each case, as the one before may have changed the same file.
        folder.write("video.part", "AAAA");
        const Ending ending = run("/rest", file, c.placement);
        EXPECT_EQ(ending.headSeen, "206 \"v1\"") << "the placer sees the answer before its body";
        EXPECT_EQ(contentOf(file), c.file);
        if (c.refused) {
            ASSERT_TRUE(ending.failure);
            EXPECT_EQ(ending.failure->kind, HttpFailure::Kind::Refused);
            EXPECT_EQ(ending.failure->id, 206);
        } else {
            ASSERT_TRUE(ending.response);
            EXPECT_EQ(ending.response->filePath, file.string());
            // Four in both cases, though the file holds eight after Append: the bytes held before
            // are not counted.
            EXPECT_EQ(ending.response->bytesReceived, 4u) << "this answer's bytes";
        }
    }
}

TEST_F(ContinuedDownloadTest, WhatArrivedStaysAfterTheConnectionDrops) {
    const std::filesystem::path file = folder.path() / "video.part";
    folder.write("video.part", "AAAA");
    const Ending ending = run("/cut", file, BodyPlacement::Append);
    ASSERT_TRUE(ending.failure);
    EXPECT_EQ(ending.failure->id, 18);
    EXPECT_EQ(ending.failure->fileError, 0);
    // The four bytes held and the six that came, ten in all.
    EXPECT_EQ(contentOf(file), "AAAACCCCCC");
}

TEST_F(ContinuedDownloadTest, AFileThatCannotBeOpenedCarriesItsErrno) {
    // The server's handler is the usual one; it is the missing parent folder that makes the file
    // impossible to open, hence ENOENT.
    const Ending ending =
        run("/rest", folder.path() / "no-such-folder" / "video.part", BodyPlacement::Append);
    ASSERT_TRUE(ending.failure);
    EXPECT_EQ(ending.failure->id, 23);
    EXPECT_EQ(ending.failure->fileError, ENOENT);
}

}  // namespace
