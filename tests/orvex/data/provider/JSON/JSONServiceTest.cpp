/*
 * Checks how a JSON call is sent, judged, delivered and cached, by driving pages from the shared
 * fixture against test servers. A data tag ties a provider name to a server method, outputData
 * starts the call, and the answer ends in the page's bound callback or in an nterr1 event at the
 * root. The fixture's log records these steps in order, and tests compare its lines to prove both
 * what happened and what did not. Two tests read the captured HTTP requests instead, and one holds
 * answers back so that arriving and being read happen in different orders.
 */
#include "orvex/data/provider/JSON/JSONService.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/DataProvider.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/DataServiceFixture.h"
#include "orvex/data/provider/data/JSONTable.h"
#include "orvex/net/RawHttpCapture.h"
#include "orvex/net/Server.h"
#include "platform/net/JsonWorker.h"

namespace {

using orvex::data::provider::DataProviderAdapter;
using orvex::data::provider::data::JSONTable;
using orvex::data::provider::JSON::JSONService;
using orvex::net::Server;
using orvex_test::Reply;
using Json = nlohmann::ordered_json;

class JSONServiceTest : public orvex_test::DataServiceFixture {
protected:
    DataProviderAdapter& adapter() { return DataProviderAdapter::instance(); }

    // Looks under the token in force at the moment of the call, so an answer stored before a
    // change of login is not found. The parameter must be the exact JSON text of the call: {} for
    // an empty object, null for a nullptr argument. A missing table counts as not cached.
    bool cached(const std::string& method, const std::string& parameter) {
        auto* jos =
            orvex::data::cache::DataCache::instance().getTable<JSONTable>(std::string(JSONTable::NAME));
        return jos && jos->search(Server::token(), method, parameter) != nullptr;
    }

    // The three headers the service adds, in the order they arrived, with their values.
    static std::vector<std::string> serviceHeaders(const orvex_test::RawRequest& request) {
        // Names are compared with exact case and other headers are skipped, so a changed spelling
        // shows up as a missing entry.
        std::vector<std::string> seen;
        for (const auto& [headerName, value] : request.headers) {
            if (headerName == "User-Agent" || headerName == "Authorization" || headerName == "Content-Type") {
                seen.push_back(headerName + ": " + value);
            }
        }
        return seen;
    }
};

TEST_F(JSONServiceTest, APostCarriesTheHeadersInOrderAndAnEmptyParameterTextBecomesAnEmptyObject) {
    orvex_test::RawHttpCapture raw;
    Server::URL(raw.origin() + "/api/");
    Server::addToken("Bearer", "t0k3n");
    auto* page = element("page", dataTag(name("getAppVersion"), "Common/GetAppVersion"));
    auto* provider = adapter().findProvider(name("getAppVersion"));
    ASSERT_NE(provider, nullptr);

    auto service = adapter().createJSON();
    adapter().addJSON(service);
    // outputData takes a JSON value, while loadFromServer takes the parameter text itself, so this
    // call can pass an empty one.
    service->loadFromServer("", provider, "POST");
    ASSERT_TRUE(runUntil([&] { return !adapter().hasJSON(); }));
    ASSERT_TRUE(page->outputData(Json{{"UserId", 7}}, name("getAppVersion"), true, false));
    ASSERT_TRUE(settle(0));

    const auto requests = raw.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].requestLine, "POST /api/Common/GetAppVersion HTTP/1.1");
    EXPECT_EQ(requests[0].body, "{}");
    EXPECT_EQ(requests[1].body, R"({"UserId":7})");
    const std::vector<std::string> expected = {"User-Agent: " + Server::userAgent(),
                                               "Authorization: Bearer t0k3n",
                                               "Content-Type: application/json"};
    EXPECT_EQ(serviceHeaders(requests[0]), expected);
    EXPECT_EQ(serviceHeaders(requests[1]), expected);
}

TEST_F(JSONServiceTest, AGetAsksForTheComposedPathWithoutABody) {
    orvex_test::RawHttpCapture raw;
    Server::URL(raw.origin() + "/api/");
    auto* page =
        element("page", dataTag(name("mode"), "Common/GetRunningMode.cfg", R"(type="get")") +
                            dataTag(name("question"), "Course/GetErrorQuestionDetail", R"(type="get")"));
    ASSERT_TRUE(page->outputData(nullptr, name("mode"), true, false));
    ASSERT_TRUE(settle(0));
    // ordered_json keeps insertion order, so errorId comes before note in the query. The & and =
    // inside the value must arrive as %26 and %3D, or a&b=c would read as two parameters.
    ASSERT_TRUE(page->outputData(Json{{"errorId", 17}, {"note", "a&b=c"}}, name("question"), true, false));
    ASSERT_TRUE(settle(0));

    const auto requests = raw.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].requestLine, "GET /api/Common/GetRunningMode.cfg HTTP/1.1");
    EXPECT_EQ(requests[1].requestLine,
              "GET /api/Course/GetErrorQuestionDetail?errorId=17&note=a%26b%3Dc HTTP/1.1");
    for (const auto& request : requests) {
        EXPECT_TRUE(request.body.empty());
        EXPECT_EQ(serviceHeaders(request), (std::vector<std::string>{"User-Agent: " + Server::userAgent(),
                                                                     "Content-Type: application/json"}))
            << "no Authorization while logged out";
    }
}

TEST_F(JSONServiceTest, EveryFailureLeavesTheListThenReportsFromTheDocumentAndDeliversNothing) {
    struct Case {
        Reply reply;
        std::string text;
    };
    // With status 200 an answer can still be empty, carry State 2 as number or text, fail to
    // parse, or parse to something other than an object. Malformed text and a valid array or
    // string give different messages. With status 500 the status decides: State 1 in the body does
    // not rescue the answer.
    const Case cases[] = {
        {{200, ""}, "#-1，Null data was received."},
        {{200, R"({"State":2,"Message":"no"})"}, "#-2，data state is Incorrectly."},
        {{200, R"({"State":"2"})"}, "#-2，data state is Incorrectly."},
        {{200, R"({"State":1,)"}, std::string(JSONService::INVALID_JSON)},
        {{200, "<html>busy</html>"}, std::string(JSONService::INVALID_JSON)},
        {{200, "[1,2]"}, std::string(JSONService::NOT_AN_OBJECT)},
        {{200, "\"State\""}, std::string(JSONService::NOT_AN_OBJECT)},
        {{500, R"({"State":1})"}, "#500，Internal Server Error"},
        {{404, ""}, "#404，Not Found"},
    };
    // Sampled inside the error event, because once settle has returned the list would be empty
    // whichever came first, the removal or the report.
    bool listEmptyAtError = false;
    stage.addEventListener("nterr1",
                           [&](platform::display::Event&) { listEmptyAtError = !adapter().hasJSON(); });
    int index = 0;
    for (const Case& c : cases) {
        const std::string provider = name("fail") + std::to_string(index);
        const std::string method = "Course/Fail" + std::to_string(index++);
        api.reply(method, c.reply);
        auto* page = element("page" + std::to_string(index), dataTag(provider, method));
        // With a callback bound, a delivery would add a call line to the log, so the exact
        // comparison below also proves that the callback did not run.
        bind(page, provider);
        log.clear();
        listEmptyAtError = false;
        ASSERT_TRUE(page->outputData(Json{{"a", 1}}, provider));
        ASSERT_TRUE(settle(2)) << c.text;
        EXPECT_EQ(joined(), "dat1 " + page->name() + " " + provider + " " + method + "\n" + "nterr1 root " +
                                c.text + " " + method + "\n");
        EXPECT_TRUE(listEmptyAtError) << c.text;
        EXPECT_FALSE(cached(method, R"({"a":1})")) << c.text;
    }
}

TEST_F(JSONServiceTest, ATransportFailureCarriesTheClientsIdAndText) {
    Server::URL("http://127.0.0.1:1/api/");  // nothing listens on port 1
    auto* page = element("page", dataTag(name("refused"), "Course/GetCourse"));
    ASSERT_TRUE(page->outputData(nullptr, name("refused")));
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(log.back(), "nterr1 root #7，Couldn't connect to server Course/GetCourse");
}

TEST_F(JSONServiceTest, StateIsComparedByValueAndOnlyState1IsCached) {
    struct Case {
        const char* body;
        bool stored;
    };
    // The value decides, not the JSON type: 1, "1", 1.0 and " 1 " count as 1, while true does not.
    // The four bodies that do not match are still delivered to the page and are merely left out of
    // the cache. State 2, by contrast, is an error and is not delivered.
    const Case cases[] = {
        {R"({"State":1,"Data":[]})", true},
        {R"({"State":"1"})", true},
        {R"({"State":1.0})", true},
        {R"({"State":" 1 "})", true},
        {R"({"State":0,"Message":"refused"})", false},
        {R"({"Message":"no state"})", false},
        {R"({"State":"one"})", false},
        {R"({"State":true})", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string provider = name("state") + std::to_string(index);
        const std::string method = "Course/State" + std::to_string(index++);
        api.reply(method, c.body);
        auto* page = element("page" + std::to_string(index), dataTag(provider, method));
        bind(page, provider);
        log.clear();
        ASSERT_TRUE(page->outputData(Json::object(), provider));
        ASSERT_TRUE(settle(3)) << c.body;
        EXPECT_EQ(log[2], "call " + page->name() + " " + Json::parse(c.body).dump())
            << "delivered: " << c.body;
        EXPECT_EQ(cached(method, "{}"), c.stored) << c.body;

        // The same call again: a stored answer is served without a request, so the server's count
        // stays at 1 and no dat1 is logged. Otherwise the count reaches 2 and the cleared log
        // holds one new dat1.
        log.clear();
        ASSERT_TRUE(page->outputData(Json::object(), provider));
        frames(2);
        ASSERT_TRUE(settle(1));
        EXPECT_EQ(api.count(method), c.stored ? 1u : 2u) << c.body;
        EXPECT_EQ(count("dat1"), c.stored ? 0u : 1u) << c.body;
    }
}

TEST_F(JSONServiceTest, AFiftyMegabyteAnswerIsDeliveredAndCached) {
    const std::string filler(50 * 1024 * 1024, 'x');
    api.reply("Course/Huge", R"({"State":1,"Data":")" + filler + "\"}");
    auto* page = element("page", dataTag(name("huge"), "Course/Huge"));
    std::size_t received = 0;
    page->bindDataInput(name("huge"),
                        [&](const orvex_test::DataServiceFixture::Answer& answer, const std::string&) {
                            received = (*answer)["Data"].get_ref<const std::string&>().size();
                        });
    ASSERT_TRUE(page->outputData(nullptr, name("huge")));
    ASSERT_TRUE(runUntil([&] { return !adapter().hasJSON(); }));
    EXPECT_EQ(received, filler.size());
    EXPECT_TRUE(cached("Course/Huge", "null"));
    EXPECT_EQ(count("dat2"), 1u);
}

TEST_F(JSONServiceTest, DeeplyNestedJSONIsRefusedWithoutCrashing) {
    // The brackets balance, so this is well-formed JSON whose top level is an array. The expected
    // message is still INVALID_JSON and not NOT_AN_OBJECT, because the depth is judged before the
    // kind of value.
    api.reply("Course/Deep", std::string(200000, '[') + std::string(200000, ']'));
    auto* page = element("page", dataTag(name("deep"), "Course/Deep"));
    ASSERT_TRUE(page->outputData(nullptr, name("deep")));
    ASSERT_TRUE(settle(2));
    // Refused before parsing: nesting this deep can exhaust the parser's stack.
    EXPECT_EQ(log.back(), "nterr1 root " + std::string(JSONService::INVALID_JSON) + " Course/Deep");
}

TEST_F(JSONServiceTest, DeeplyNestedObjectIsRefusedAsInvalid) {
    std::string body;
    // Nests 60,000 objects around a single 1. The braces balance and the top level is an object,
    // so depth is the reason left to refuse it: braces have to count as well as brackets.
    for (int i = 0; i < 60000; ++i) body += "{\"a\":";
    body += "1" + std::string(60000, '}');
    api.reply("Course/DeepObject", body);
    auto* page = element("page", dataTag(name("deepObject"), "Course/DeepObject"));
    ASSERT_TRUE(page->outputData(nullptr, name("deepObject")));
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(log.back(), "nterr1 root " + std::string(JSONService::INVALID_JSON) + " Course/DeepObject");
}

// Keeps the answers handed to it for reading until the test reads them, in any order, on
// a thread of their own.
class HeldReads : public platform::net::JsonWorker {
public:
    void submit(Job job) override {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    std::size_t held() {
        std::lock_guard lock(mutex_);
        return jobs_.size();
    }
    // Copies the job and leaves it in the list, so indexes keep following the order of submission
    // and held does not shrink. The job runs outside the lock, so a submit made meanwhile is not
    // blocked by it. join completes the read before this returns; an index past the end throws
    // from at.
    void read(std::size_t index) {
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

TEST_F(JSONServiceTest, AnswersReachTheirServicesInTheOrderTheyArrivedWhateverOrderTheyAreRead) {
    struct Case {
        const char* method;
        Reply reply;
        std::string outcome;  // the text of the error, or "" for a delivery
        bool read;            // handed to the reader (bodies that came with a 2xx status)
    };
    // 600 balanced levels are enough to be refused for depth, yet the body still goes to the
    // reader first, as its read flag says.
    std::string deep(600, '[');
    deep += std::string(600, ']');
    const Case cases[] = {  // in the order the answers arrive
        {"Course/Valid", {200, R"({"State":1,"Data":"v"})"}, "", true},
        {"Course/Deep", {200, deep}, std::string(JSONService::INVALID_JSON), true},
        {"Course/Empty", {200, ""}, std::string(JSONService::NULL_DATA), false},
        {"Course/Invalid", {200, R"({"State":1,)"}, std::string(JSONService::INVALID_JSON), true},
        {"Course/List", {200, "[1,2]"}, std::string(JSONService::NOT_AN_OBJECT), true},
        {"Course/Broken", {500, R"({"State":1})"}, "#500，Internal Server Error", false},
        {"Course/Refused", {200, R"({"State":0,"Message":"no"})"}, "", true},
        {"Course/Second", {200, R"({"State":1,"Data":"s"})"}, "", true},
    };
    HeldReads reads;
    client.setJsonWorker(&reads);
    std::string tags;
    for (const Case& c : cases) {
        // + 7 skips the seven characters of "Course/", so Course/Valid gets a provider named from
        // Valid.
        tags += dataTag(name(c.method + 7), c.method);
        api.reply(c.method, c.reply);
        api.hold(c.method);
    }
    auto* page = element("page", tags);
    for (const Case& c : cases) bind(page, name(c.method + 7));
    // Called in the opposite order to the arrivals.
    for (auto c = std::rbegin(cases); c != std::rend(cases); ++c) {
        ASSERT_TRUE(page->outputData(nullptr, name(c->method + 7)));
        // Waiting until the server has this request before making the next call pins the calling
        // order: Second first, Valid last.
        ASSERT_TRUE(runUntil([&] { return api.waiting(c->method) == 1; }));
    }
    log.clear();

    std::size_t running = client.activeCount();
    std::size_t readsHeld = 0;
    for (const Case& c : cases) {
        // Releasing one answer and waiting for the active count to fall by one makes the arrival
        // order equal to the order of cases. The empty body and the status 500 end their requests
        // without reaching the reader, so held stays the same for them.
        api.release(c.method);
        ASSERT_TRUE(runUntil([&] { return client.activeCount() == running - 1; })) << c.method;
        --running;
        readsHeld += c.read ? 1 : 0;
        ASSERT_EQ(reads.held(), readsHeld) << c.method;
    }
    ASSERT_EQ(readsHeld, 6u);
    // The last two to arrive are read first, then the rest backwards: nothing may come out
    // before the first answer to arrive has been read.
    for (std::size_t i = readsHeld; i-- > 1;) reads.read(i);
    // The condition cannot become true, so the loop uses up its limit of 50 and an outcome let out
    // too early has time to show. Course/Empty and Course/Broken needed no reading, yet they too
    // must wait behind Course/Valid.
    loop.runUntil([] { return false; }, 50);
    EXPECT_TRUE(log.empty()) << joined();
    EXPECT_TRUE(adapter().hasJSON()) << "calls whose answers wait stay in flight";
    reads.read(0);
    // Eight cases give one line each and the three deliveries a second one: 8 + 3 = 11 lines.
    ASSERT_TRUE(settle(std::size(cases) + 3));

    std::string expected;
    for (const Case& c : cases) {
        const std::string provider = name(c.method + 7);
        if (c.outcome.empty())
            expected += "dat2 page " + provider + " " + c.method + "\n" + "call page " +
                        Json::parse(c.reply.body).dump() + "\n";
        else
            expected += "nterr1 root " + c.outcome + " " + c.method + "\n";
    }
    EXPECT_EQ(joined(), expected);
    EXPECT_TRUE(cached("Course/Valid", "null"));
    EXPECT_TRUE(cached("Course/Second", "null"));
    EXPECT_FALSE(cached("Course/Refused", "null"));
}

TEST_F(JSONServiceTest, TheCredentialMethodsAreNeverCached) {
    // Both replies have State 1, which is stored for other methods, so it is the method names that
    // keep them out. The second round repeats identical credentials: a cached answer would leave a
    // server count at 1 instead of 2.
    api.reply("Account/StudentLogin", R"({"State":1,"Data":{"AccessToken":"abc","TokenType":"Bearer"}})");
    api.reply("Common/Register", R"({"State":1,"Data":{"AccessToken":"abc","TokenType":"Bearer"}})");
    auto* page = element(
        "page", dataTag(name("login"), "Account/StudentLogin") + dataTag(name("signup"), "Common/Register"));
    const Json credentials = {{"UserName", "pupil"}, {"Password", "pw"}};
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(page->outputData(credentials, name("login"), true, true));
        ASSERT_TRUE(page->outputData(credentials, name("signup"), true, true));
        ASSERT_TRUE(settle(0));
        frames(2);
    }
    EXPECT_EQ(api.count("Account/StudentLogin"), 2u);
    EXPECT_EQ(api.count("Common/Register"), 2u);
    EXPECT_FALSE(cached("Account/StudentLogin", credentials.dump()));
}

}  // namespace
