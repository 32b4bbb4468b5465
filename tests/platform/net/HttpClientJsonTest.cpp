/*
 * Checks in which order JSON answers reach their handlers when bodies are read on other threads. A
 * local server answers, the client hands the bodies to a worker that holds the jobs, and the test
 * runs those jobs in an order it picks. The handlers note what they hear in a list, which is
 * compared with the order of the requests. A job has to be held before it can be run, and the loop
 * has to turn again afterwards before its outcome is heard.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/JsonWorker.h"
#include "platform/net/TestHttpServer.h"

using namespace platform;
using namespace platform::net;

namespace {

constexpr Millis JSON_WATCHDOG_MS = 10000;

// Keeps the reads it is handed until the test runs them, in any order, on a thread of
// its own.
class HeldWorker : public JsonWorker {
public:
    void submit(Job job) override {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    std::size_t held() {
        std::lock_guard lock(mutex_);
        return jobs_.size();
    }
    // Copies the job out under the lock and runs it without, so a job may call back into the
    // worker. The join means the read has ended on return. Jobs stay in the list, so indexes keep
    // their meaning and held() never goes down.
    void runOnThread(std::size_t index) {
        Job job;
        {
            std::lock_guard lock(mutex_);
            job = jobs_.at(index);
        }
        std::thread(job).join();
    }

private:
    std::mutex mutex_;
    std::vector<Job> jobs_;
};

struct JsonBed {
    JsonBed() {
        server.server().Get(R"(/answer/(\w+))", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("{\"name\":\"" + request.matches[1].str() + "\"}", "application/json");
        });
        server.start();
        client.setJsonWorker(&worker);
    }

    HttpTransfer fetch(const std::string& name) {
        HttpRequest request;
        request.url = server.url("/answer/" + name);
        JsonHandlers handlers;
        // The answer {"name":"a"} is heard as "a", a body without a value as "?", and a failure as
        // "failed", so one list shows both order and outcome.
        handlers.done = [this](HttpResponse&, JsonBody& body) {
            heard.push_back(body.value ? (*body.value)["name"].get<std::string>() : "?");
        };
        handlers.failed = [this](const HttpFailure&) { heard.push_back("failed"); };
        return client.fetchJson(std::move(request), std::move(handlers));
    }

    // Members are destroyed from the bottom up: the client goes before the worker and the loop it
    // was given, and the server goes last.
    nettest::TestHttpServer server;
    Loop loop{ClockKind::Virtual};
    HeldWorker worker;
    HttpClient client{loop};
    std::vector<std::string> heard;
};

TEST(HttpClientJson, AnAnswerAbortedWhileBeingReadHoldsUpNoneAfterIt) {
    JsonBed bed;
    auto a = bed.fetch("a");
    // Waiting for the count before the next fetch fixes the indexes: a's job is 0, b's is 1 and
    // c's is 2.
    ASSERT_TRUE(bed.loop.runUntil([&] { return bed.worker.held() == 1; }, JSON_WATCHDOG_MS));
    auto b = bed.fetch("b");
    ASSERT_TRUE(bed.loop.runUntil([&] { return bed.worker.held() == 2; }, JSON_WATCHDOG_MS));
    auto c = bed.fetch("c");
    ASSERT_TRUE(bed.loop.runUntil([&] { return bed.worker.held() == 3; }, JSON_WATCHDOG_MS));
    EXPECT_TRUE(a.active() && b.active() && c.active()) << "a transfer is active until its answer is handed out";

    bed.worker.runOnThread(2);
    bed.worker.runOnThread(1);
    // The condition never holds, so the loop turns until the limit of 50 runs out, which gives an
    // answer handed out too early the chance to show up.
    bed.loop.runUntil([] { return false; }, 50);
    EXPECT_TRUE(bed.heard.empty()) << "c and b wait for a";

    // At this point b has been read but still waits behind a. Once a's job has run, a and c are
    // due, hence two entries.
    b.abort();
    bed.worker.runOnThread(0);
    ASSERT_TRUE(bed.loop.runUntil([&] { return bed.heard.size() == 2; }, JSON_WATCHDOG_MS));
    bed.loop.runUntil([] { return false; }, 50);
    EXPECT_EQ(bed.heard, (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(a.active() || b.active() || c.active());
}

TEST(HttpClientJson, AbortingTheFirstLetsTheReadOnesAfterItGoOnInALaterTurn) {
    JsonBed bed;
    auto a = bed.fetch("a");
    ASSERT_TRUE(bed.loop.runUntil([&] { return bed.worker.held() == 1; }, JSON_WATCHDOG_MS));
    auto b = bed.fetch("b");
    ASSERT_TRUE(bed.loop.runUntil([&] { return bed.worker.held() == 2; }, JSON_WATCHDOG_MS));
    bed.worker.runOnThread(1);
    bed.loop.runUntil([] { return false; }, 50);
    // Job 0 has not run yet, so only this abort can release b.
    a.abort();
    EXPECT_TRUE(bed.heard.empty()) << "never inside the caller's abort";
    ASSERT_TRUE(bed.loop.runUntil([&] { return bed.heard.size() == 1; }, JSON_WATCHDOG_MS));
    EXPECT_EQ(bed.heard, (std::vector<std::string>{"b"}));
    bed.worker.runOnThread(0);  // a's read ends after a was aborted: nobody hears it
    bed.loop.runUntil([] { return false; }, 50);
    EXPECT_EQ(bed.heard.size(), 1u);
}

TEST(HttpClientJson, AReadThatEndsAfterTheClientIsGoneCallsNobody) {
    nettest::TestHttpServer server;
    server.server().Get("/x", [](const httplib::Request&, httplib::Response& r) { r.set_content("{}", "application/json"); });
    server.start();
    Loop loop{ClockKind::Virtual};
    HeldWorker worker;
    bool called = false;
    HttpTransfer transfer;  // outlives the client
    {
        HttpClient client(loop);
        client.setJsonWorker(&worker);
        HttpRequest request;
        request.url = server.url("/x");
        JsonHandlers handlers;
        handlers.done = [&](HttpResponse&, JsonBody&) { called = true; };
        transfer = client.fetchJson(std::move(request), std::move(handlers));
        ASSERT_TRUE(loop.runUntil([&] { return worker.held() == 1; }, JSON_WATCHDOG_MS));
    }
    // The job outlived the client in the worker, so its end must neither reach the handler nor
    // leave the transfer active.
    worker.runOnThread(0);
    loop.runUntil([] { return false; }, 50);
    EXPECT_FALSE(called);
    EXPECT_FALSE(transfer.active());
}

}  // namespace
