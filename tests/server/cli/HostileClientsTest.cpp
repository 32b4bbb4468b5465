// The orbilo-server program against clients that send too much, too slowly or not at all, and
// killed in the middle of sign-ups. Each test prints the figures it measures.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <sys/socket.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/RawConnection.h"
#include "server/cli/ServerProcess.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t MIB = 1024 * 1024;

// Uses the steady clock, so a change of the system time during a test cannot distort the figures.
double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the real program as a child process on a temporary data folder. Servers started one after
// another in the same test share that folder, which is how the sign-up test finds the accounts
// left by servers it killed.
class HostileClientsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(ServerProcess::program())) {
            // Skipping leaves SetUp here, so the test body does not run. TearDown still does, with
            // an empty path, for which remove_all has nothing to delete.
            GTEST_SKIP() << ServerProcess::program() << " is not built";
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-hostile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        data = pattern;
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(data, error);
    }

    // Makes one ordinary call on a new connection to see whether the server still serves others.
    // Gives the State of the answer, or -1 if none came or its status was not 200; milliseconds is
    // set in either case and includes connecting.
    static int courseState(int port, double& milliseconds) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(5, 0);
        auto started = Clock::now();
        auto result =
            client.Post("/api/Course/GetCourse", R"({"PageNumber":1,"PageSize":10})", "application/json");
        milliseconds = millisecondsSince(started);
        if (!result || result->status != 200) {
            return -1;
        }
        return nlohmann::json::parse(result->body)["State"].get<int>();
    }

    std::filesystem::path data;
};

TEST_F(HostileClientsTest, AChunkedBodyIsCutOffAtTheLimit) {
    ServerProcess server(data, {"--quiet"});
    ASSERT_GT(server.port(), 0) << server.log();
    double ms = 0;
    // This call comes before the memory is measured, so that what the server sets up for its first
    // request is not counted as growth.
    ASSERT_EQ(courseState(server.port(), ms), 1);
    std::int64_t before = server.residentBytes();

    RawConnection client(server.port());
    ASSERT_TRUE(
        client.send("POST /api/Course/GetCourse HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // The chunk length is written in hexadecimal: 10000 is 0x10000, or 65536 bytes. The closing
    // chunk of length 0 is never sent, so the body has no end the server could wait for.
    std::string chunk = "10000\r\n" + std::string(0x10000, '0') + "\r\n";
    std::int64_t sent = 0;
    // Ends when the server no longer takes data. Only the payload is counted, without the chunk
    // framing; reaching 300 MiB, 4800 chunks, would mean there was no limit.
    while (sent < 300 * MIB && client.send(chunk)) {
        sent += 0x10000;
    }
    auto answer = readAnswer(client, 2s);
    std::int64_t growth = server.residentBytes() - before;
    std::cout << "chunked body: " << sent / 1024 << " KiB taken of 300 MiB, memory growth " << growth / 1024
              << " KiB, status " << answer.status << "\n";
    EXPECT_EQ(answer.status, 413);
    EXPECT_LT(sent, 300 * MIB);
    // Far below the amount offered, so a server that collects the body before checking its size
    // would fail here.
    EXPECT_LT(growth, 16 * MIB);
    EXPECT_EQ(courseState(server.port(), ms), 1);
}

TEST_F(HostileClientsTest, AnOversizedDeclaredLengthIsRefusedBeforeTheBodyIsRead) {
    ServerProcess server(data, {"--quiet"});
    ASSERT_GT(server.port(), 0) << server.log();
    const std::string head =
        "POST /api/Course/GetCourse HTTP/1.1\r\nHost: t\r\nContent-Length: 1000000000\r\n\r\n";

    // Without a body the refusal comes at once.
    RawConnection waiting(server.port());
    auto started = Clock::now();
    ASSERT_TRUE(waiting.send(head));
    EXPECT_EQ(readAnswer(waiting, 3s).status, 413);
    double answeredAfter = millisecondsSince(started);
    EXPECT_LT(answeredAfter, 1000);
    // The connection has to be closed after the refusal, as body bytes arriving later would
    // otherwise be taken for the next request.
    EXPECT_TRUE(waiting.closedWithin(3s));

    // With one, the server reads little of it.
    std::int64_t before = server.bytesRead();
    RawConnection sending(server.port());
    ASSERT_TRUE(sending.send(head));
    std::string zeros(0x10000, '0');
    std::int64_t sent = 0;
    while (sent < 1024 * MIB && sending.send(zeros)) {
        sent += 0x10000;
    }
    auto answer = readAnswer(sending, 2s);
    // The count comes from the server process, since sent also includes bytes that got no further
    // than the socket buffers.
    std::int64_t read = server.bytesRead() - before;
    std::cout << "declared 1 GB: 413 after " << answeredAfter << " ms without a body; with one, "
              << read / 1024 << " KiB read by the server, status " << answer.status << "\n";
    EXPECT_EQ(answer.status, 413);
    EXPECT_LT(read, 1 * MIB);
}

TEST_F(HostileClientsTest, TwoHundredSlowClientsDoNotDelayOthers) {
    ServerProcess server(data, {"--quiet"});
    ASSERT_GT(server.port(), 0) << server.log();
    // Holding the connections here keeps all 200 open while the ordinary calls are timed.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(slow.back()->connected());
        // Half a request, or a head that never ends, or a body that never comes.
        slow.back()->send(i % 3 == 0 ? "POST /api/Course/GetCourse HTTP/1.1\r\nHost: t\r\n"
                          : i % 3 == 1
                              ? "POST /api/Course/GetCou"
                              : "POST /api/Course/GetCourse HTTP/1.1\r\nContent-Length: 100\r\n\r\n{");
    }
    double slowest = 0;
    for (int i = 0; i < 5; ++i) {
        double ms = 0;
        EXPECT_EQ(courseState(server.port(), ms), 1);
        slowest = std::max(slowest, ms);
    }
    std::cout << "200 slow clients: the slowest of 5 catalogue calls took " << slowest << " ms\n";
    EXPECT_LT(slowest, 1000);
}

TEST_F(HostileClientsTest, SigtermEndsWithinFiveSecondsWhateverTheClientsDo) {
    // Started without --quiet, unlike in the other tests, as the log is searched for "stopped"
    // below.
    ServerProcess server(data);
    ASSERT_GT(server.port(), 0) << server.log();
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < 50; ++i) {
        clients.push_back(std::make_unique<RawConnection>(server.port()));
        // Half of the clients stop in the middle of a head; the other half connect and send
        // nothing.
        clients.back()->send(i % 2 == 0 ? "POST /api/Course/GetCourse HTTP/1.1\r\nHost: t\r\n" : "");
    }
    // One more keeps sending a header line now and then while the server stops.
    std::atomic<bool> done{false};
    // The thread uses server and done by reference, so it must be joined before either goes away.
    // It stops when done is set, when a send fails, or after 100 lines, about 5 seconds.
    std::thread trickle([&] {
        RawConnection client(server.port());
        client.send("POST /api/Course/GetCourse HTTP/1.1\r\n");
        for (int i = 0; !done && i < 100 && client.send("X-Line: 1\r\n"); ++i) {
            std::this_thread::sleep_for(50ms);
        }
    });
    // Gives the connections time to reach the server, so that the signal finds them open.
    std::this_thread::sleep_for(100ms);
    auto started = Clock::now();
    auto status = server.signalAndWait(SIGTERM, 5s);
    double took = millisecondsSince(started);
    // Stop and join before the ASSERT below: a failed ASSERT leaves the function, and destroying a
    // thread that is still joinable ends the whole test program.
    done = true;
    trickle.join();
    std::cout << "SIGTERM with 51 slow clients: ended after " << took << " ms\n";
    ASSERT_TRUE(status) << "still running 5 s after SIGTERM\n" << server.log();
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_NE(server.log().find("stopped"), std::string::npos) << server.log();
    for (auto& client : clients) {
        EXPECT_TRUE(client->closedWithin(100ms));
    }
}

// Every user row of the database with whether it has a token.
std::vector<std::pair<std::string, bool>> accounts(const std::filesystem::path& database) {
    // If the database cannot be opened or the query not prepared, the list comes back empty. The
    // caller therefore checks that it has rows before relying on it.
    std::vector<std::pair<std::string, bool>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite normally hands out a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, EXISTS (SELECT 1 FROM token WHERE user_id = user.id) FROM user", -1,
                       &query, nullptr);
    while (query != nullptr && sqlite3_step(query) == SQLITE_ROW) {
        // The text belongs to SQLite and lasts only until the next step, so it is copied into a
        // string here.
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)),
                          sqlite3_column_int(query, 1) != 0);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

// The password follows from the name, so the logins at the end can work it out for accounts whose
// sign-up was never answered: r0t1n5 has pwr0t1n5.
std::string passwordOf(const std::string& name) {
    return std::string("pw").append(name);
}

TEST_F(HostileClientsTest, SignUpsKilledAtAnyPointLeaveWholeAccountsOrNone) {
    std::random_device device;
    unsigned seed = device();
    std::mt19937 random(seed);
    // Prints the seed with any failure, so the same delays can be tried again. The exact point of
    // the kill still depends on timing.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::set<std::string> answered;  // sign-ups whose client saw State 1
    constexpr int RUNS = 4;
    for (int run = 0; run < RUNS; ++run) {
        // Each run starts on the folder the last kill left behind, so the server also has to come
        // up again on such a database.
        ServerProcess server(data, {"--quiet"});
        ASSERT_GT(server.port(), 0) << server.log();
        std::mutex mutex;
        std::atomic<bool> killed{false};
        std::vector<std::thread> clients;
        for (int t = 0; t < 4; ++t) {
            // t is copied because the loop changes it while the threads run. The rest is used by
            // reference, which holds because all threads are joined before the run ends.
            clients.emplace_back([&, t] {
                httplib::Client client("127.0.0.1", server.port());
                client.set_connection_timeout(1, 0);
                client.set_read_timeout(2, 0);
                for (int i = 0; !killed && i < 1000; ++i) {
                    char text[32];
                    // Run, thread and counter make each name unique, as in r2t0n17, so no sign-up
                    // is refused because its name is taken.
                    std::snprintf(text, sizeof text, "r%dt%dn%d", run, t, i);
                    std::string name = text;
                    nlohmann::json body{{"UserName", name}, {"Password", passwordOf(name)}};
                    auto result = client.Post("/api/Common/Register", body.dump(), "application/json");
                    if (result && result->status == 200 &&
                        nlohmann::json::parse(result->body)["State"] == 1) {
                        std::lock_guard lock(mutex);
                        answered.insert(name);
                    }
                }
            });
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(100, 600)(random)));
        ::kill(server.pid(), SIGKILL);
        // Signal 0 delivers nothing; this call only waits for the process killed above to end.
        auto status = server.signalAndWait(0, 2s);
        // The clients are stopped and joined before the ASSERT, which could otherwise leave the
        // function with threads still running.
        killed = true;
        for (auto& client : clients) {
            client.join();
        }
        ASSERT_TRUE(status);
    }
    auto made = accounts(data / "orbilo.db");
    std::cout << "sign-ups killed " << RUNS << " times: " << made.size() << " accounts made, "
              << answered.size() << " answered\n";
    // Without a single account the checks below would pass without checking anything.
    EXPECT_GT(made.size(), 0u);
    std::set<std::string> names;
    for (const auto& [name, hasToken] : made) {
        EXPECT_TRUE(hasToken) << name << " exists without its token";
        names.insert(name);
    }
    // Holds in this direction only: an answered sign-up must exist, but an account may exist
    // without an answer if the kill came between the write and the reply.
    for (const auto& name : answered) {
        EXPECT_TRUE(names.count(name)) << name << " was answered as made but does not exist";
    }

    // Every account made can log in, also those whose answer was lost to the kill.
    ServerProcess server(data, {"--quiet"});
    ASSERT_GT(server.port(), 0) << server.log();
    std::atomic<std::size_t> next{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> logins;
    for (int t = 0; t < 4; ++t) {
        logins.emplace_back([&] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(10, 0);
            // next++ on the shared atomic hands each index to one thread, so every account is
            // tried once. A thread stops when it draws an index past the end.
            for (std::size_t i = next++; i < made.size(); i = next++) {
                const std::string& name = made[i].first;
                nlohmann::json body{{"UserName", name}, {"Password", passwordOf(name)}};
                auto result = client.Post("/api/Account/StudentLogin", body.dump(), "application/json");
                if (!result || nlohmann::json::parse(result->body)["State"] != 1) {
                    ++failed;
                }
            }
        });
    }
    for (auto& login : logins) {
        login.join();
    }
    EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace server::testing

namespace server::testing {
namespace {

// Clients that hang up in the middle of a large file: the server closes those connections and
// goes on (a write to a closed socket must not end the process).
TEST_F(HostileClientsTest, ClientsThatHangUpInTheMiddleOfAVideoDoNotEndTheServer) {
    std::filesystem::create_directories(data / "media");
    {
        // The inner block closes the file, and so writes it out in full, before the server starts.
        // At 32 MiB it is far larger than the 64 KiB a client reads, so much is still unsent when
        // the client goes.
        std::ofstream video(data / "media" / "big.mp4", std::ios::binary);
        const std::string block(1 << 20, 'v');
        for (int i = 0; i < 32; ++i) {
            video << block;
        }
    }
    ServerProcess server(data, {"--quiet"});
    ASSERT_GT(server.port(), 0) << server.log();
    // Some read a little of the answer first, some nothing; some reset the connection, some just
    // close it. The server's next writes then meet a connection that is gone.
    for (int i = 0; i < 40; ++i) {
        RawConnection client(server.port());
        ASSERT_TRUE(client.send("GET /media/big.mp4 HTTP/1.1\r\nHost: t\r\n\r\n"));
        if (i % 2 == 0) {
            client.readCount(64 * 1024, 2s);
        }
        if (i % 4 < 2) {
            // Linger switched on with a time of 0 makes closing the socket send a reset at once
            // instead of the usual orderly end.
            struct linger abort {
                1, 0
            };
            ::setsockopt(client.fd(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
    }
    // Leaves time for the server's pending writes to meet the closed connections before it is
    // asked again.
    std::this_thread::sleep_for(200ms);
    double ms = 0;
    EXPECT_EQ(courseState(server.port(), ms), 1) << server.log();
    auto status = server.signalAndWait(SIGTERM, 5s);
    ASSERT_TRUE(status.has_value());
    // A process ended by a signal such as SIGPIPE would not count as exited, so this also tells a
    // crash from an orderly stop.
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status << "\n"
                                                                 << server.log();
}

}  // namespace
}  // namespace server::testing
