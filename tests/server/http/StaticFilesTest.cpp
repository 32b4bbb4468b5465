// /media/ and /releases/ over real HTTP: byte ranges of a video, pictures, and paths that must not
// lead out of their folders.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>

#include "server/TestServer.h"

namespace server::testing {
namespace {

using nlohmann::ordered_json;

class StaticFilesTest : public ::testing::Test {
protected:
    // Starts one server for the whole suite and learns the video's address as a client would, from
    // the url3 attribute of the play XML. The tests below compare what they fetch with the bytes
    // kept here.
    static void SetUpTestSuite() {
        server = new TestServer(TestServer::Options{.placeholders = true});
        auto answer = server->call("Course/GetVideoPlayXml", {{"CourseID", 1}, {"TopicID", 1}});
        pugi::xml_document document;
        document.load_string(answer["Data"].get<std::string>().c_str());
        std::string url = document.document_element().child("movie").attribute("url3").value();
        // Cuts off the server's own address and keeps the path, which relies on the URL beginning
        // with exactly that address.
        videoPath = url.substr(server->url().size());
        // The placeholder is made again from the file name, the part after the last slash, and the
        // fixed size, so the expected bytes do not come from the server under test.
        videoBytes = RecordingMediaGenerator::placeholder(url.substr(url.rfind('/') + 1),
                                                          RecordingMediaGenerator::VIDEO_BYTES);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    static httplib::Result fetch(const std::string& path, const std::string& range = "") {
        httplib::Headers headers;
        // An empty range sends no Range header at all, which asks for the whole file.
        if (!range.empty()) {
            headers.emplace("Range", range);
        }
        return server->raw("GET", path, "", headers);
    }

    // Static because SetUpTestSuite runs before any fixture object exists, and each test gets an
    // object of its own.
    static TestServer* server;
    static std::string videoPath;
    static std::string videoBytes;
};

TestServer* StaticFilesTest::server = nullptr;
std::string StaticFilesTest::videoPath;
std::string StaticFilesTest::videoBytes;

TEST_F(StaticFilesTest, AWholeVideoSaysItTakesRanges) {
    auto result = fetch(videoPath);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "video/mp4");
    EXPECT_EQ(result->get_header_value("Accept-Ranges"), "bytes");
    EXPECT_EQ(result->body, videoBytes);
}

TEST_F(StaticFilesTest, ByteRangesOfAVideo) {
    struct Case {
        std::string range;
        std::size_t first;
        std::size_t last;
    };
    std::size_t size = videoBytes.size();
    // For the 100000 bytes of the video, "bytes=-500" means 99500 to 99999, and the end 200000 is
    // held to 99999. The last case asks for 16 bytes across offset 65536.
    for (const Case& c : std::vector<Case>{{"bytes=0-", 0, size - 1},
                                           {"bytes=100-199", 100, 199},
                                           {"bytes=-500", size - 500, size - 1},
                                           {"bytes=99990-", 99990, size - 1},
                                           {"bytes=99000-200000", 99000, size - 1},
                                           {"bytes=65530-65545", 65530, 65545}}) {
        auto result = fetch(videoPath, c.range);
        ASSERT_TRUE(result) << c.range;
        EXPECT_EQ(result->status, 206) << c.range;
        EXPECT_EQ(
            result->get_header_value("Content-Range"),
            "bytes " + std::to_string(c.first) + "-" + std::to_string(c.last) + "/" + std::to_string(size));
        // Both ends belong to the range, hence the added one: 100 to 199 is 100 bytes.
        EXPECT_EQ(result->body, videoBytes.substr(c.first, c.last - c.first + 1)) << c.range;
    }
}

TEST_F(StaticFilesTest, ARangeBeyondTheEndIsUnsatisfiable) {
    // The last byte is number 99999, so a range starting at 100000 already has nothing to give.
    // The answer names the full size instead of a range.
    for (const std::string range : {"bytes=100000-", "bytes=200000-300000"}) {
        auto result = fetch(videoPath, range);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 416) << range;
        EXPECT_EQ(result->get_header_value("Content-Range"), "bytes */100000");
        EXPECT_TRUE(result->body.empty());
    }
}

TEST_F(StaticFilesTest, HeadTellsTheLengthWithoutTheBody) {
    auto result = server->raw("HEAD", videoPath);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Length"), "100000");
    EXPECT_TRUE(result->body.empty());
}

TEST_F(StaticFilesTest, WorkedExamplePagesAreFoundUnderTheirDerivedNames) {
    // Checks the first picture whose name marks it as a second page, then returns. The failure
    // after the loop is reached only when there is none, so the test cannot pass without having
    // fetched a picture.
    for (const auto& picture : server->media().recorded.pictures) {
        std::string name = picture.output.generic_string();
        if (name.find("q (2).png") == std::string::npos) {
            continue;
        }
        // The space travels percent-encoded.
        std::string path = "/media/" + name.replace(name.find(' '), 1, "%20");
        auto result = fetch(path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
        return;
    }
    FAIL() << "the demo has no two-page example";
}

TEST_F(StaticFilesTest, PathsOutsideTheFolderOrHiddenAreNotFound) {
    // The hidden file and the link really exist in the media folder, so a refusal cannot be
    // explained by a missing file. The link leads to the database, which lies outside that folder.
    std::ofstream(server->data() / "media" / ".secret") << "x";
    std::filesystem::create_symlink(server->data() / "orbilo.db", server->data() / "media" / "link.db");
    // The ways out are tried plainly, percent-encoded, from within a subfolder and with a doubled
    // slash. A folder and a missing file must be refused just the same.
    for (const std::string path :
         {"/media/../orbilo.db", "/media/%2e%2e/orbilo.db", "/media/covers/../../orbilo.db",
          "/media/..%2forbilo.db", "/media/.secret", "/media/.seed-manifest.json", "/media/link.db",
          "/media/covers", "/media/nothing.mp4", "/releases/../orbilo.db", "/media//etc/passwd"}) {
        auto result = fetch(path);
        ASSERT_TRUE(result) << path;
        EXPECT_TRUE(result->status == 404 || result->status == 400) << path << " " << result->status;
        // An SQLite database file begins with the text "SQLite format 3", so finding that word
        // would mean that the database itself was sent.
        EXPECT_EQ(result->body.find("SQLite"), std::string::npos) << path;
    }
}

TEST_F(StaticFilesTest, ReleasesAreServed) {
    // The file is written while the server is already running, so it has to be found without a
    // restart.
    std::filesystem::create_directories(server->data() / "releases" / "1.1.0");
    std::ofstream(server->data() / "releases" / "1.1.0" / "setup.exe", std::ios::binary) << "MZ installer";
    auto result = fetch("/releases/1.1.0/setup.exe");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "MZ installer");
}

}  // namespace
}  // namespace server::testing
