// The application (orbilo-drive, headless) against the reference server (orbilo-server, a
// child process on a port of its own): a topic's download is cut halfway by killing the
// server (resume-download-cut.drive), the program ends, the server comes back on the same
// port, and the program started again finishes the download by itself, asking only for the
// bytes it did not have, and plays the lesson from the file (resume-download-play.drive).
// The server's request log shows the one range answered (206) and its bytes. Skipped when
// orbilo-drive, orbilo-server or the ffmpeg command is missing.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/TestServer.h"
#include "server/download/DriveRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using download_journey::Drive;
using download_journey::makeClip;
using download_journey::missingInOrder;
using download_journey::readText;

// The lesson that is cut: a short clip with a large "free" box after its boxes, so that it
// takes a while to download and still plays.
constexpr std::uint64_t PADDING = 192ull << 20;

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

bool padWithFreeBox(const fs::path& file, std::uint64_t bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    const std::uint64_t length = bytes + 16;
    char header[16] = {0, 0, 0, 1, 'f', 'r', 'e', 'e'};
    for (int i = 0; i < 8; ++i) header[8 + i] = char((length >> (56 - 8 * i)) & 0xFF);
    out.write(header, 16);
    const std::string block(1 << 20, '\0');
    for (std::uint64_t written = 0; written < bytes; written += block.size())
        out.write(block.data(), std::streamsize(std::min<std::uint64_t>(block.size(), bytes - written)));
    return bool(out);
}

// orbilo-server on the data folder and port, answering once it is up.
std::unique_ptr<Drive> serve(const fs::path& program, const fs::path& data, int port, const fs::path& work) {
    fs::create_directories(work);
    auto server =
        std::make_unique<Drive>(std::vector<std::string>{program.string(), "--port", std::to_string(port),
                                                         "--data", data.string(), "--threads", "4"},
                                work);
    httplib::Client probe("127.0.0.1", port);
    for (int i = 0; i < 200; ++i) {
        if (auto answer = probe.Get("/releases/none"))
            return server;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// The request log's lines for one path.
std::vector<std::string> requestsFor(const std::string& log, const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.find(" GET " + path + " ") != std::string::npos)
            lines.push_back(line);
    return lines;
}

TEST(ResumeDownloadJourney, ACutDownloadFinishesByItselfAfterARestartWithTheMissingBytesOnly) {
    const fs::path drive = fs::path(ORBILO_BINARY_DIR) / "bin" / "orbilo-drive";
    const fs::path program = fs::path(ORBILO_BINARY_DIR) / "bin" / "orbilo-server";
    if (!fs::exists(drive) || !fs::exists(program))
        GTEST_SKIP() << "orbilo-drive or orbilo-server is not built";
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ffmpeg command";

    // The demo catalogue, on SQLite, with the lessons of 第1课 as files of their own.
    server::testing::TestServer::Options options;
    options.postgres = false;
    server::testing::TestServer seeded(options);
    auto& store = seeded.app().store();
    std::int64_t course = 0;
    for (const auto& record : store.courses(std::nullopt, 0, 100))
        if (record.name == "小学一年级数学")
            course = record.id;
    ASSERT_NE(course, 0);
    const auto topics = store.topics(course, std::nullopt);
    ASSERT_FALSE(topics.empty());
    const auto videos = store.videos(topics[0].id);
    ASSERT_FALSE(videos.empty());
    const fs::path media = seeded.data() / "media";
    std::string cutPath;
    for (std::size_t i = 0; i < videos.size(); ++i) {
        const std::string path = "lessons/" + std::to_string(videos[i].id) + "/high.mp4";
        ASSERT_TRUE(makeClip(media / path, i == 0 ? 3 : 4)) << path;
        if (i == 0) {
            ASSERT_TRUE(padWithFreeBox(media / path, PADDING));
            cutPath = "/media/" + path;
        }
        store.setVideoFiles(videos[i].id, path, path, path);
    }
    const std::uint64_t total = fs::file_size(media / cutPath.substr(7));
    seeded.stopAndReadLog();

    test::TempDir temp;
    const fs::path storage = temp / "storage";
    fs::create_directories(storage);
    const int port = freePort();
    const std::string api = "http://127.0.0.1:" + std::to_string(port) + "/api/";
    auto journey = [&](const char* script) {
        const fs::path work = temp / script;
        fs::create_directories(work);
        return std::make_unique<Drive>(
            std::vector<std::string>{
                drive.string(), "--app", ORBILO_SOURCE_DIR, "--storage", storage.string(), "--api", api,
                "--events", (fs::path(ORBILO_SOURCE_DIR) / "tests/server/download" / script).string()},
            work);
    };

    // The first run: the server is killed once the download is well under way.
    auto first = serve(program, seeded.data(), port, temp / "server-1");
    ASSERT_NE(first, nullptr) << "orbilo-server did not answer";
    auto cut = journey("resume-download-cut.drive");
    const fs::path partials = storage / "downloading";
    // The bytes of the largest partial file (the lesson cut; the others are empty).
    auto held = [&]() -> std::uint64_t {
        std::error_code error;
        std::uint64_t most = 0;
        if (fs::is_directory(partials, error))
            for (const auto& entry : fs::directory_iterator(partials, error))
                if (entry.is_regular_file())
                    most = std::max<std::uint64_t>(most, entry.file_size(error));
        return most;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (held() < (16u << 20) && std::chrono::steady_clock::now() < until &&
           !cut->wait(std::chrono::seconds(0)))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(first->kill(SIGKILL)) << "the server ended by itself";
    ASSERT_TRUE(cut->wait(std::chrono::seconds(120))) << "the first run did not end\n" << cut->out();
    EXPECT_EQ(cut->status(), 0) << cut->err() << "\n" << cut->out();
    const std::uint64_t kept = held();
    ASSERT_GT(kept, 0u) << cut->out();
    ASSERT_LT(kept, total) << "the download was not cut";
    EXPECT_NE(readText(storage / "director" /
                       ("task-" + std::to_string(course) + "-" + std::to_string(topics[0].id) + ".xml"))
                  .find("loading=\"1\""),
              std::string::npos);

    // The server comes back; the program starts again and nobody clicks the copy button.
    auto second = serve(program, seeded.data(), port, temp / "server-2");
    ASSERT_NE(second, nullptr) << "orbilo-server did not answer again";
    auto played = journey("resume-download-play.drive");
    ASSERT_TRUE(played->wait(std::chrono::seconds(120))) << "the second run did not end\n" << played->out();
    EXPECT_EQ(played->status(), 0) << played->err() << "\n" << played->out();
    ASSERT_TRUE(second->kill(SIGTERM));
    const std::string out = played->out();
    EXPECT_EQ(missingInOrder(out, {"event thtr7 origin=player dataA=3 ",
                                   "pages.theater.chapter.table.copy.Copy 830 425", "state=4/5"}),
              "")
        << "the topic loaded and its first lesson played\n"
        << out;
    EXPECT_EQ(out.find("failed"), std::string::npos) << out;

    // One request of the cut lesson: the range of the missing bytes; the lesson then played
    // from its file without asking the server.
    const auto requests = requestsFor(second->err(), cutPath);
    ASSERT_EQ(requests.size(), 1u) << second->err();
    EXPECT_NE(requests[0].find(" 206 " + std::to_string(total - kept) + " "), std::string::npos)
        << requests[0] << " (held " << kept << " of " << total << ")";
    EXPECT_EQ(held(), 0u) << "nothing left half-written";
    EXPECT_TRUE(readText(storage / "videos" / "high.mp4") == readText(media / cutPath.substr(7)));
}

}  // namespace
