// The HTTP layer against clients that are slow or never finish, on short deadlines: each stage of a
// request has its own, a connection never holds a request thread while it waits, and stopping does
// not wait for clients.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "auth/Accounts.h"
#include "http/HttpServer.h"
#include "server/RawConnection.h"
#include "store/sqlite/SqliteStore.h"
#include "util/ManualClock.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

// mkdtemp overwrites the six X's in pattern's own buffer, so the returned string is already the
// name of the folder it created. A failure throws, because the fixture's store and static files
// are built on this path.
std::filesystem::path scratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-http-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

// Compared with whole answer bodies, so the order of the keys and the absence of spaces count too.
const std::string PONG = R"({"State":1,"Data":"pong","Message":""})";
// Running numbers, "0,1,2,...", until the text reaches 8 MiB: a piece lost, repeated or swapped in
// sending changes the comparison, which a repeated character would hide. Digits and commas need no
// JSON escaping, so a test can build the expected body by plain concatenation.
const std::string LONG_TEXT = [] {
    std::string text;
    for (int i = 0; text.size() < 8 * 1024 * 1024; ++i) {
        text += std::to_string(i) + ",";
    }
    return text;
}();

// An HTTP server with two methods, "Test/Ping" and "Test/Long" (an answer many times what the sockets
// hold), on deadlines of a few hundred milliseconds.
class ShortDeadlines : public ::testing::Test {
protected:
    // Static because the initializer of the server member calls it while the fixture is still
    // being built. Port 0 leaves the choice to the system, and bind() reports it. Two threads are
    // fewer than the connections some tests hold open at once, so stalled clients that each kept a
    // thread would show.
    static http::HttpServerOptions options() {
        http::HttpServerOptions options;
        options.port = 0;
        options.threads = 2;
        options.idleTimeout = 300ms;
        options.headTimeout = 300ms;
        options.bodyTimeout = 300ms;
        options.slowestBodyRate = 1 << 30;
        options.lingerTimeout = 200ms;
        options.sendTimeout = 400ms;
        options.stopGrace = 500ms;
        return options;
    }

    // The methods are in the table before the serving thread starts, and bind() runs on the test's
    // own thread, so port is set before a test body connects.
    void SetUp() override {
        methods.add("Test/Ping",
                    [](api::ApiCall&, api::MethodAnswer& answer) { answer.data().value("pong"); });
        methods.add("Test/Long",
                    [](api::ApiCall&, api::MethodAnswer& answer) { answer.data().value(LONG_TEXT); });
        port = server.bind();
        serving = std::thread([this] { server.serve(); });
    }
    // The join has to come before the fixture is destroyed: the serving thread uses its members,
    // and destroying a std::thread that is still joinable ends the program. An error in removing
    // the folder is ignored.
    void TearDown() override {
        server.stop();
        serving.join();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // Can be called again on the same connection, as long as earlier answers have been consumed.
    // It uses EXPECT because ASSERT cannot be used in a function that returns a value.
    std::string ping(RawConnection& connection) {
        EXPECT_TRUE(
            connection.send("POST /api/Test/Ping HTTP/1.1\r\nHost: t\r\nContent-Length: 2\r\n\r\n{}"));
        auto answer = readAnswer(connection, 2s);
        EXPECT_EQ(answer.status, 200) << answer.head;
        return answer.body;
    }

    // The order of these members matters: each is built from ones above it, and destruction runs
    // the other way, so the server goes before the table, log and store it depends on.
    std::filesystem::path folder = scratchFolder();
    store::sqlite::SqliteStore store{folder / "test.db"};
    // No test advances this clock; the deadlines are tested with real sleeps and steady_clock.
    util::ManualClock clock{1'700'000'000};
    auth::PasswordHasher hasher{auth::PasswordHasher::Strength::minimal()};
    auth::TokenIssuer tokens{store, clock, 3600};
    auth::Accounts accounts{store, clock, hasher, tokens};
    std::ostringstream logText;
    util::Log log{&logText};
    api::MethodTable methods;
    api::ApiDispatcher api{methods, accounts, log};
    http::StaticFiles media{folder};
    http::HttpServer server{api, media, media, log, options()};
    int port = 0;
    std::thread serving;
};

// A line every 50 ms keeps the connection busy, so a limit on silence alone would never fire; the
// 300 ms must count for the head as a whole. All 20 lines would take at least 1 s, beyond the 900
// ms allowed below.
TEST_F(ShortDeadlines, AHeadSentALineAtATimeIsCutOffAtItsDeadline) {
    RawConnection slow(port);
    auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(slow.send("POST /api/Test/Ping HTTP/1.1\r\n"));
    bool refused = false;
    for (int line = 0; line < 20 && !refused; ++line) {
        std::this_thread::sleep_for(50ms);
        // The result is ignored, since the server may already have closed its side.
        slow.send("X-Line: " + std::to_string(line) + "\r\n");
        refused = slow.received().find("408") != std::string::npos || slow.closedWithin(1ms);
    }
    auto answer = readAnswer(slow, 1s);
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(answer.status, 408);
    EXPECT_NE(answer.head.find("Connection: close"), std::string::npos);
    EXPECT_TRUE(slow.closedWithin(1s));
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 900ms) << slow.received();
}

// All five clients stall together, so their deadlines run side by side. Served one after another
// they would need 5 x 300 ms, which already misses the 1500 ms limit.
TEST_F(ShortDeadlines, EachStageWaitsOnlyItsTime) {
    struct Case {
        const char* name;
        std::string sent;
        int status;  // 0: closed without an answer
    };
    const Case cases[] = {
        {"nothing sent", "", 0},
        {"half a request line", "POST /api/Te", 408},
        {"head without its end", "POST /api/Test/Ping HTTP/1.1\r\nHost: t\r\n", 408},
        {"half the body", "POST /api/Test/Ping HTTP/1.1\r\nContent-Length: 10\r\n\r\n{}   ", 408},
        {"chunks that stop", "POST /api/Test/Ping HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n",
         408},
    };
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (const Case& c : cases) {
        connections.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(connections.back()->send(c.sent));
    }
    auto started = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < connections.size(); ++i) {
        RawConnection& connection = *connections[i];
        if (cases[i].status != 0) {
            EXPECT_EQ(readAnswer(connection, 2s).status, cases[i].status) << cases[i].name;
        }
        EXPECT_TRUE(connection.closedWithin(2s)) << cases[i].name;
        // Nothing follows the 408, and the client that sent nothing gets no bytes at all before
        // the close.
        EXPECT_EQ(connection.received(), "") << cases[i].name;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms);
}

TEST_F(ShortDeadlines, AKeptConnectionServesRequestsUntilItIdles) {
    RawConnection connection(port);
    EXPECT_EQ(ping(connection), PONG);
    // Half the idle limit, so the connection must survive it.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(ping(connection), PONG);
    auto idleFrom = std::chrono::steady_clock::now();
    EXPECT_TRUE(connection.closedWithin(2s));
    EXPECT_GE(std::chrono::steady_clock::now() - idleFrom, 250ms);
    EXPECT_EQ(connection.received(), "");
}

TEST_F(ShortDeadlines, ALongAnswerReadSlowlyArrivesWholeAndOneNeverReadIsGivenUp) {
    // The request thread sends what the socket takes; the loop sends the rest as the client reads.
    const std::string request = "GET /api/Test/Long HTTP/1.1\r\n\r\n";
    const std::string body = R"({"State":1,"Data":")" + LONG_TEXT + R"(","Message":""})";
    RawConnection slow(port);
    ASSERT_TRUE(slow.send(request));
    std::size_t expected = slow.readUntil("\r\n\r\n", 2s).find("\r\n\r\n") + 4 + body.size();
    // Takes at most 512 KiB more every 5 ms, about 16 rounds for the 8 MiB, and stops when all has
    // arrived or a round brought nothing new.
    for (std::size_t held = 0; held < expected && slow.received().size() > held;) {
        held = slow.received().size();
        std::this_thread::sleep_for(5ms);
        slow.readCount(std::min(expected, held + 512 * 1024), 2s);
    }
    ASSERT_EQ(slow.received().size(), expected);
    EXPECT_EQ(slow.received().substr(expected - body.size()), body);
    // Without this, ping() would find the long answer still in the buffer ahead of its own.
    slow.consume(expected);
    EXPECT_EQ(ping(slow), PONG) << "the connection serves its next request";

    RawConnection never(port);
    ASSERT_TRUE(never.send(request));
    // Longer than the 400 ms send limit and the 200 ms linger together.
    std::this_thread::sleep_for(900ms);  // past the send deadline without reading a byte
    EXPECT_TRUE(never.closedWithin(2s));
    EXPECT_LT(never.received().size(), body.size());
}

TEST_F(ShortDeadlines, PipelinedAndContinuedRequestsAreAnsweredInOrder) {
    RawConnection connection(port);
    std::string one = "POST /api/Test/Ping HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}";
    std::string two = "GET /api/Test/Nothing HTTP/1.1\r\n\r\n";
    // The unknown method in the middle makes the order visible: 200, 404, 200.
    ASSERT_TRUE(connection.send(one + two + one));
    EXPECT_EQ(readAnswer(connection, 2s).body, PONG);
    EXPECT_EQ(readAnswer(connection, 2s).status, 404);
    EXPECT_EQ(readAnswer(connection, 2s).body, PONG);

    ASSERT_TRUE(
        connection.send("POST /api/Test/Ping HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n"));
    EXPECT_EQ(connection.readUntil("\r\n\r\n", 2s), "HTTP/1.1 100 Continue\r\n\r\n");
    // Drops the interim answer, so that the next read starts at the final one.
    connection.consume(connection.received().size());
    ASSERT_TRUE(connection.send("{}"));
    EXPECT_EQ(readAnswer(connection, 2s).body, PONG);
}

TEST_F(ShortDeadlines, ARefusedBodyIsAnsweredBeforeTheConnectionCloses) {
    // The client goes on sending after the head; the answer still reaches it, then the server closes.
    for (const std::string head :
         {"POST /api/Test/Ping HTTP/1.1\r\nContent-Length: 1000000000\r\n\r\n",
          "POST /api/Test/Ping HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n"}) {
        RawConnection connection(port);
        ASSERT_TRUE(connection.send(head));
        std::string zeros(64 * 1024, '0');
        // At most 256 KiB goes out, less than either announced size (1,000,000,000 bytes, or a
        // chunk of hex 100000, 1 MiB), so the refusal rests on the announcement. A failed send
        // ends the loop early.
        for (int i = 0; i < 4 && connection.send(zeros); ++i) {
        }
        auto answer = readAnswer(connection, 2s);
        EXPECT_EQ(answer.status, 413) << head;
        EXPECT_NE(answer.head.find("Connection: close"), std::string::npos);
        EXPECT_TRUE(connection.closedWithin(2s));
    }
    RawConnection after(port);
    EXPECT_EQ(ping(after), PONG);
}

TEST_F(ShortDeadlines, StoppingClosesEveryConnectionAtOnce) {
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < 30; ++i) {
        clients.push_back(std::make_unique<RawConnection>(port));
        // Ten clients each in three states: silent, inside the head, and with 1 of 9 body bytes
        // sent.
        clients.back()->send(i % 3 == 0   ? ""
                             : i % 3 == 1 ? "POST /api/Test/Ping HTTP/1.1\r\n"
                                          : "POST /api/Test/Ping HTTP/1.1\r\nContent-Length: 9\r\n\r\n{");
    }
    RawConnection kept(port);
    EXPECT_EQ(ping(kept), PONG);
    auto started = std::chrono::steady_clock::now();
    server.stop();
    serving.join();
    // Below the 500 ms stopGrace, so waiting that out would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 400ms);  // not the grace of answers under way
    for (auto& client : clients) {
        EXPECT_TRUE(client->closedWithin(100ms));
    }
    EXPECT_TRUE(kept.closedWithin(100ms));
    // TearDown joins serving again, and joining a thread already joined throws; this empty one
    // gives it something to join.
    serving = std::thread([] {});
}

}  // namespace
}  // namespace server::testing
