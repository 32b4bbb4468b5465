// The uploader against a stand-in server on 127.0.0.1 on the virtual clock: records wait
// while the server is away and then arrive once each, oldest first; refusals are dropped
// with their trace; a guest's records stay on the device; nothing locks the screen or
// opens the error page.

#include "app/record/Uploader.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <pugixml.hpp>
#include "app/record/Samples.h"

#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/DataProvider.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/data/JSONTable.h"
#include "orvex/net/Server.h"
#include "platform/loop/Loop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TestHttpServer.h"
#include "platform/system/Trace.h"
#include "support/TempDir.h"

namespace {

using app::record::StudyRecord;
using app::record::Uploader;
using record_test::played;
using Json = nlohmann::ordered_json;

// Runs one Uploader over a temporary journal folder. Retry and check delays pass only when a test
// calls loop.advance, while HTTP replies arrive in real time inside runUntil. The server's
// handlers answer on other threads, so what they record is shared with the test under mutex_.
class UploaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture is destroyed.
        previous_ =
            platform::system::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
        http.server().Post("/api/Course/UploadStudyRecord", [this](const httplib::Request& request,
                                                                   httplib::Response& response) {
            std::lock_guard lock(mutex_);
            // With exceptions turned off, a malformed body becomes a discarded value instead of
            // throwing in the handler; the is_object() test below then keeps value() away from it.
            const Json body = Json::parse(request.body, nullptr, false);
            seen.push_back(body);
            headers.push_back(request.get_header_value("Authorization"));
            // The request is already in seen at this point, so an upload answered with 503 counts
            // in seenCount() like a taken one.
            if (refusing > 0) {
                --refusing;
                response.status = 503;
                return;
            }
            const std::string video = body.is_object() ? body.value("VideoID", "") : "";
            const bool lapsed = request.get_header_value("Authorization") == "Bearer lapsed";
            // The token is looked at before the video, so a lapsed sign-in gets its own message
            // whatever the record is. Both refusals come with HTTP status 200 and State 0, unlike
            // the 503 above.
            const char* answer = lapsed               ? R"({"State":0,"Message":"请先登录"})"
                                 : video == "refused" ? R"({"State":0,"Message":"这段记录不可能"})"
                                                      : R"({"State":1})";
            response.set_content(answer, "application/json");
        });
        http.server().Post(
            "/api/Course/GetCourseDetail", [this](const httplib::Request&, httplib::Response& response) {
                std::lock_guard lock(mutex_);
                ++detailAsked;
                response.set_content(R"({"State":1,"Data":{"CourseName":"数学","CourseStudyedTime":30}})",
                                     "application/json");
            });
        http.start();
        // The address and the token are static state of Server, so both are set anew for each
        // test, whatever the one before left there.
        orvex::net::Server::URL(http.url("/api/"));
        orvex::net::Server::addToken("Bearer", "t0k3n");
    }
    void TearDown() override {
        orvex::net::Server::removeToken();
        platform::system::setTraceSink(previous_);
    }

    int detailCount() {
        std::lock_guard lock(mutex_);
        return detailAsked;
    }
    // One call of "Course/GetCourseDetail" open to the response cache, to its end.
    bool askDetail() {
        // True means that the call ended within 5 seconds, not that the server was asked; only
        // detailCount() tells an answer from the cache apart from one of the server.
        detail->objectInputData(nullptr, Json{{"CourseId", 3}});
        return loop.runUntil(
            [&] { return !orvex::data::provider::DataProviderAdapter::instance().hasJSON(); }, 5000);
    }

    std::size_t seenCount() {
        std::lock_guard lock(mutex_);
        return seen.size();
    }
    std::vector<std::string> seenVideos() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> videos;
        for (const auto& body : seen) videos.push_back(body.value("VideoID", ""));
        return videos;
    }
    // Until the uploader is idle again (real waiting; the virtual clock stands still).
    bool settle() {
        // An uploader that never sent anything is idle too, so the tests pair this with
        // seenCount(), or wait for a count and for idleness together.
        return loop.runUntil([&] { return !uploader.sending(); }, 5000);
    }

    // The server goes last: it waits for the client's kept-alive connections.
    nettest::TestHttpServer http;
    // Members are destroyed in reverse order, so the uploader goes first and the client, the loop
    // and the folder outlive it.
    test::TempDir folder;
    platform::Loop loop{platform::ClockKind::Virtual};
    platform::net::HttpClient client{loop};
    // The uploader asks for this through its lambda, so a test changes the pupil by assigning
    // here; 0 stands for a guest.
    int pupil = 42;
    Uploader uploader{folder.path(), [this] { return pupil; }};
    // Filled by the upload handler under mutex_; the tests index it directly only once the
    // uploader is idle.
    std::vector<Json> seen;
    std::vector<std::string> headers;
    // How many of the next uploads get a 503; the handler counts it down.
    int refusing = 0;
    int detailAsked = 0;
    std::vector<std::string> traces;
    std::shared_ptr<orvex::data::provider::DataProvider> detail = [] {
        auto provider = std::make_shared<orvex::data::provider::DataProvider>();
        pugi::xml_document declaration;
        auto tag = declaration.append_child("Data");
        tag.append_attribute("name") = "getCourseDetail";
        tag.append_attribute("method") = "Course/GetCourseDetail";
        provider->loadProperties(tag);
        return provider;
    }();

private:
    std::mutex mutex_;
    platform::system::TraceSink previous_;
};

TEST_F(UploaderTest, RecordsKeptWhileTheServerIsAwayArriveOnceEachOldestFirstWhenItAnswers) {
    uploader.start();
    const std::string base = http.url("/api/");
    std::string away;
    {
        // Starting and destroying a second server gives an address that had a listener a moment
        // ago, so no port needs to be fixed in the test.
        nettest::TestHttpServer gone;
        gone.start();
        away = gone.url("/api/");
    }  // nothing listens there any more
    orvex::net::Server::URL(away);
    uploader.record(played("v1", 30));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(orvex::data::provider::DataProviderAdapter::instance().hasJSON())
        << "an upload never holds the busy prompt";
    uploader.record(played("v2", 30));
    uploader.record(played("v3", 12.5));
    ASSERT_TRUE(settle());
    EXPECT_EQ(uploader.journal(42).entries().size(), 3u) << "nothing is lost while the server is away";
    ASSERT_EQ(traces.size(), 1u) << "one trace for the failures in a row, no error page";
    EXPECT_EQ(traces[0].rfind("Study records wait for the server: #", 0), 0u) << traces[0];

    // The server is back, but its first answer is still a refusal of the proxy (503).
    orvex::net::Server::URL(base);
    // Set before the clock moves, because the advance below is what sets off the retry that must
    // meet the 503.
    refusing = 1;
    loop.advance(Uploader::FIRST_RETRY_MS);
    ASSERT_TRUE(settle());
    EXPECT_EQ(seenCount(), 1u);
    loop.advance(Uploader::FIRST_RETRY_MS);  // doubled: not yet
    ASSERT_TRUE(settle());
    EXPECT_EQ(seenCount(), 1u) << "the wait doubles while the server fails";
    // The two advances add up to the doubled wait, so v1 goes again; once it is taken, v2 and v3
    // follow without the clock moving. That makes four requests: v1 refused with 503, then v1, v2
    // and v3.
    loop.advance(Uploader::FIRST_RETRY_MS);
    ASSERT_TRUE(loop.runUntil([&] { return seenCount() >= 4 && !uploader.sending(); }, 5000));

    EXPECT_EQ(seenVideos(), (std::vector<std::string>{"v1", "v1", "v2", "v3"}));
    EXPECT_EQ(seen[1]["RecordID"], seen[0]["RecordID"]) << "a record sent again keeps its identifier";
    const Json expected =
        Json::parse(R"({"RecordID":"","CourseID":3,"TopicID":4,"VideoID":"v3","PlayedSeconds":12.5,
        "CoveredRanges":[[0.0,12.5]],"Position":12.5,"SpanStart":1700000000000,"SpanEnd":1700000012500})");
    // The identifier is new in each run, so only its length is checked and it is blanked before
    // the comparison. SpanEnd is SpanStart plus 12.5 * 1000 milliseconds.
    Json sent = seen[3];
    EXPECT_EQ(sent["RecordID"].get<std::string>().size(), 32u);
    sent["RecordID"] = "";
    EXPECT_EQ(sent, expected) << "the request, field by field";
    EXPECT_EQ(headers[3], "Bearer t0k3n");
    EXPECT_TRUE(uploader.journal(42).empty());

    // Taken records are never sent again, in this run or the next.
    loop.advance(Uploader::CHECK_MS * 3);
    ASSERT_TRUE(settle());
    EXPECT_EQ(seenCount(), 4u);
    // A second uploader on the same folder reads what the first left on disk, so a record not
    // removed there would make it start sending.
    Uploader nextRun{folder.path(), [] { return 42; }};
    nextRun.sendPending();
    EXPECT_FALSE(nextRun.sending());
}

TEST_F(UploaderTest, ARefusedRecordIsDroppedWithItsMessageAndTheNextOneGoes) {
    // start() is not called in this test, so record() alone must set off the sending, and the
    // second record must follow the refused one without a retry delay.
    uploader.record(played("refused", 30));
    uploader.record(played("v2", 30));
    ASSERT_TRUE(loop.runUntil([&] { return seenCount() >= 2 && !uploader.sending(); }, 5000));
    EXPECT_EQ(seenVideos(), (std::vector<std::string>{"refused", "v2"}));
    const std::string id = seen[0]["RecordID"].get<std::string>();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0], "The study record " + id + " is refused: 这段记录不可能");
    EXPECT_TRUE(uploader.journal(42).empty());
}

TEST_F(UploaderTest, AnExpiredSignInKeepsTheRecordUntilTheNextSignIn) {
    // Replaces the token of SetUp with the one for which the handler answers that a sign-in is
    // needed.
    orvex::net::Server::addToken("Bearer", "lapsed");
    uploader.start();
    uploader.record(played("v1", 30));
    ASSERT_TRUE(settle());
    ASSERT_EQ(seenCount(), 1u);
    ASSERT_EQ(uploader.journal(42).entries().size(), 1u) << "a lapsed token is not the record's fault";
    const std::string id = seen[0]["RecordID"].get<std::string>();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0], "The study record " + id + " waits for a new sign-in: 请先登录");

    // The same token is not tried again, neither by the check nor by a new record.
    loop.advance(Uploader::CHECK_MS * 2);
    uploader.record(played("v2", 30));
    ASSERT_TRUE(settle());
    EXPECT_EQ(seenCount(), 1u);

    // Signed in again: the record goes with its identifier, then the one made meanwhile.
    orvex::net::Server::addToken("Bearer", "fresh");
    // One check is enough to notice the changed token. The requests are then v1 with the lapsed
    // token, v1 with the fresh one and v2, which is why headers[1] holds the fresh token.
    loop.advance(Uploader::CHECK_MS);
    ASSERT_TRUE(loop.runUntil([&] { return seenCount() >= 3 && !uploader.sending(); }, 5000));
    EXPECT_EQ(seen[1]["RecordID"], seen[0]["RecordID"]);
    EXPECT_EQ(headers[1], "Bearer fresh");
    EXPECT_EQ(seenVideos(), (std::vector<std::string>{"v1", "v1", "v2"}));
    EXPECT_TRUE(uploader.journal(42).empty());
}

TEST_F(UploaderTest, ATakenRecordMakesTheCachedFiguresComeFromTheServerAgain) {
    using orvex::data::provider::data::JSONTable;
    auto* cache = orvex::data::cache::DataCache::instance().getTable<JSONTable>(std::string(JSONTable::NAME));
    ASSERT_NE(cache, nullptr);
    // The table belongs to the shared DataCache instance, so it is emptied here to make the first
    // call reach the server, and again at the end so that no later test finds this answer.
    cache->erase();
    ASSERT_TRUE(askDetail());
    ASSERT_TRUE(askDetail());
    ASSERT_EQ(detailCount(), 1) << "the second call is the response cache's";

    uploader.record(played("refused", 30));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(askDetail());
    EXPECT_EQ(detailCount(), 1) << "a refused record changes no figure";

    // Only a record answered with State 1 may empty the cached answer: the count stays at 1
    // through the refused record and rises to 2 after this one.
    uploader.record(played("v1", 30));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(askDetail());
    EXPECT_EQ(detailCount(), 2) << "after a taken record the course's figures are asked for again";
    cache->erase();
}

TEST_F(UploaderTest, AGuestsRecordsAndThoseOfAnotherPupilWaitOnTheDevice) {
    // Nobody is signed in: no token, and the records go to the guest's journal or wait.
    orvex::net::Server::removeToken();
    pupil = 0;
    uploader.start();
    // Each record goes to the journal of the pupil set at the moment of the call, so these three
    // end up in three journals although one uploader takes them all.
    uploader.record(played("guest", 30));
    pupil = 7;
    uploader.record(played("seven", 30));
    pupil = 42;
    uploader.record(played("forty-two", 30));
    loop.advance(Uploader::CHECK_MS);
    ASSERT_TRUE(settle());
    EXPECT_EQ(seenCount(), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder / "guest.journal"));
    EXPECT_EQ(uploader.journal(0).entries().size(), 1u);

    // Pupil 7 signs in: the periodic check sends theirs, and only theirs.
    pupil = 7;
    // The handler takes any token but the lapsed one, so it would accept every pupil's records;
    // that just one arrives is the uploader's own choice of journal.
    orvex::net::Server::addToken("Bearer", "seven");
    loop.advance(Uploader::CHECK_MS);
    ASSERT_TRUE(loop.runUntil([&] { return seenCount() >= 1 && !uploader.sending(); }, 5000));
    EXPECT_EQ(seenVideos(), (std::vector<std::string>{"seven"}));
    EXPECT_EQ(uploader.journal(42).entries().size(), 1u);
    EXPECT_EQ(uploader.journal(0).entries().size(), 1u);
}

}  // namespace
