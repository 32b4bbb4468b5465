/*
 * Runs the shared loading queue against a local picture server and checks load order, removal by
 * target, decoding and address encoding. Loads made through the fixture's `load` write one line to
 * `log` when they succeed or fail, with the number of requests the server has seen by then; that
 * count shows whether a later load was sent too early. A test queues its loads first and then runs
 * the loop until enough lines have arrived. The queue outlives each test, so the fixture has to
 * empty it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvex/ui/controls/PictureServer.h"
#include "orvex/ui/elements/picture/LoadingQueue.h"
#include "orvex/ui/elements/picture/PictureLoader.h"
#include "platform/display/Container.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"

namespace {

using orvex::ui::elements::picture::LoadingQueue;
using orvex::ui::elements::picture::PictureLoader;
using platform::display::Container;

class LoadingQueueTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Queued loads hold callbacks that capture this fixture and targets that are its members,
        // so one left behind by a failed assertion would reach destroyed objects in a later test.
        for (auto* target : {&a, &b, &c}) queue().remove(target);
    }

    static LoadingQueue& queue() { return LoadingQueue::instance(); }

    // Queues a load whose end is written to `log` as "<name> ok|error seen=<requests so far>".
    std::shared_ptr<PictureLoader> load(const std::string& path, Container* target, const std::string& name) {
        // The name and outcome are captured by value because the callbacks run after `load` has
        // returned.
        auto note = [this, name](const char* how) {
            return [this, name, how](PictureLoader&) {
                log.push_back(name + " " + how + " seen=" + std::to_string(server.requestCount()));
            };
        };
        return queue().add(server.url(path), note("ok"), note("error"), target);
    }

    bool runUntilLogged(std::size_t entries) {
        return loop.runUntil([&] { return log.size() >= entries; }, 5000);
    }

    // Declared before the client, which is built on it and must be destroyed first.
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::net::HttpClient client{loop};
    controls_test::PictureServer server;
    Container a, b, c;
    std::vector<std::string> log;
};

TEST_F(LoadingQueueTest, LoadsRunOneAfterAnotherInTheOrderAsked) {
    load("/png/4x4", &a, "a");
    load("/missing", &b, "b");
    load("/png/2x3", &c, "c");
    // The first load becomes active inside `add` and no longer counts as waiting, so three loads
    // leave two waiting.
    EXPECT_TRUE(queue().active()->isFor(&a));
    EXPECT_EQ(queue().waitingCount(), 2u);

    ASSERT_TRUE(runUntilLogged(3));
    // Each request reached the server only after the one before it had ended.
    EXPECT_EQ(log, (std::vector<std::string>{"a ok seen=1", "b error seen=2", "c ok seen=3"}));
    EXPECT_EQ(queue().active(), nullptr);
}

TEST_F(LoadingQueueTest, ArrivedPictureIsDecoded) {
    auto loader = load("/png/5x7", &a, "a");
    ASSERT_TRUE(runUntilLogged(1));
    ASSERT_TRUE(loader->picture());
    EXPECT_EQ(loader->picture()->width, 5);
    EXPECT_EQ(loader->picture()->height, 7);
}

TEST_F(LoadingQueueTest, UndecodableAnswerIsAnError) {
    // The server answers this path with status 200 and an image/png type, so the error comes from
    // decoding the body.
    auto loader = load("/broken", &a, "a");
    ASSERT_TRUE(runUntilLogged(1));
    EXPECT_EQ(log[0], "a error seen=1");
    EXPECT_FALSE(loader->picture());
    EXPECT_FALSE(loader->errorText().empty());
}

TEST_F(LoadingQueueTest, RemovingTheActiveLoadStartsTheNextAtOnce) {
    server.hold();
    load("/png/4x4", &a, "a");
    load("/png/4x4", &b, "b");
    // The server counts a request before it holds the answer, so a count of 1 means the first load
    // is in flight. Removing it earlier could leave its request unsent and change the count logged
    // for "b".
    ASSERT_TRUE(loop.runUntil([&] { return server.requestCount() == 1; }, 5000));

    queue().remove(&a);
    ASSERT_NE(queue().active(), nullptr);
    EXPECT_TRUE(queue().active()->isFor(&b));
    EXPECT_TRUE(queue().active()->loading());
    server.release();

    ASSERT_TRUE(runUntilLogged(1));
    // Gives a late answer to the removed load time to show up as an extra line.
    loop.advance(50);
    EXPECT_EQ(log, (std::vector<std::string>{"b ok seen=2"}));
}

TEST_F(LoadingQueueTest, RemovingWaitingLoadsTakesThemAllOut) {
    server.hold();
    load("/png/1x1", &a, "a");
    load("/png/1x1", &b, "b1");
    load("/png/1x1", &c, "c");
    load("/png/1x1", &b, "b2");
    // "b1" and "b2" wait on either side of "c"; both go because removal is by target, not by
    // entry.
    queue().remove(&b);
    EXPECT_EQ(queue().waitingCount(), 1u);
    server.release();

    ASSERT_TRUE(runUntilLogged(2));
    EXPECT_EQ(log, (std::vector<std::string>{"a ok seen=1", "c ok seen=2"}));
}

TEST_F(LoadingQueueTest, CompletionMayQueueAnotherLoadForTheSameElement) {
    // The new load is queued from inside the callback of the one just ending, for the same target,
    // so finishing the old load must not take the new one out with it.
    queue().add(
        server.url("/png/1x1"),
        [&](PictureLoader&) {
            log.push_back("first");
            load("/png/2x2", &a, "second");
        },
        nullptr, &a);
    ASSERT_TRUE(runUntilLogged(2));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second ok seen=2"}));
}

TEST_F(LoadingQueueTest, AddressIsEncodedAsAWholeAndSentWithoutHeadersOfItsOwn) {
    load("/png/2x2 cover%/封面.png?a=1&b=(x)#", &a, "a");
    ASSERT_TRUE(runUntilLogged(1));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    // The fragment never reaches the server.
    EXPECT_EQ(requests[0].target, "/png/2x2%20cover%25/%E5%B0%81%E9%9D%A2.png?a=1&b=(x)");
    EXPECT_EQ(requests[0].headers.count("Authorization"), 0u);
    EXPECT_EQ(requests[0].headers.count("User-Agent"), 0u);
}

TEST(PictureLoaderEncoding, KeepsTheUriCharactersAndEscapesTheRest) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Input is taken as unescaped text, so an existing "%20" becomes "%2520". Characters outside
    // ASCII are escaped per UTF-8 byte: 图 gives three escapes.
    const Case cases[] = {
        {"http://h/a-b_c.d!e~f*g'h(i)j;k,l/m?n:o@p&q=r+s$t#u",
         "http://h/a-b_c.d!e~f*g'h(i)j;k,l/m?n:o@p&q=r+s$t#u"},
        {"http://h/a b", "http://h/a%20b"},
        {"http://h/100%", "http://h/100%25"},
        {"http://h/%20", "http://h/%2520"},
        {"http://h/图", "http://h/%E5%9B%BE"},
        {"a\"<>\\^`{|}[]", "a%22%3C%3E%5C%5E%60%7B%7C%7D%5B%5D"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PictureLoader::encodeURI(c.in), c.out) << c.in;
}

}  // namespace
