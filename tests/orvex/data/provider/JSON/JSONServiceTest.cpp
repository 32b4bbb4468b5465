#include "orvex/data/provider/JSON/JSONService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvex/data/cache/DataCache.h"
#include "orvex/data/provider/DataProvider.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/data/provider/DataServiceFixture.h"
#include "orvex/data/provider/data/JSONTable.h"
#include "orvex/net/RawHttpCapture.h"
#include "orvex/net/Server.h"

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

    bool cached(const std::string& method, const std::string& parameter) {
        auto* jos =
            orvex::data::cache::DataCache::instance().getTable<JSONTable>(std::string(JSONTable::NAME));
        return jos && jos->search(Server::token(), method, parameter) != nullptr;
    }

    // The three headers the service adds, in the order they arrived, with their values.
    static std::vector<std::string> serviceHeaders(const orvex_test::RawRequest& request) {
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
    bool listEmptyAtError = false;
    stage.addEventListener("nterr1",
                           [&](platform::display::Event&) { listEmptyAtError = !adapter().hasJSON(); });
    int index = 0;
    for (const Case& c : cases) {
        const std::string provider = name("fail") + std::to_string(index);
        const std::string method = "Course/Fail" + std::to_string(index++);
        api.reply(method, c.reply);
        auto* page = element("page" + std::to_string(index), dataTag(provider, method));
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
    api.reply("Course/Deep", std::string(200000, '[') + std::string(200000, ']'));
    auto* page = element("page", dataTag(name("deep"), "Course/Deep"));
    ASSERT_TRUE(page->outputData(nullptr, name("deep")));
    ASSERT_TRUE(settle(2));
    // Refused before parsing: nesting this deep can exhaust the parser's stack.
    EXPECT_EQ(log.back(), "nterr1 root " + std::string(JSONService::INVALID_JSON) + " Course/Deep");
}

TEST_F(JSONServiceTest, DeeplyNestedObjectIsRefusedAsInvalid) {
    std::string body;
    for (int i = 0; i < 60000; ++i) body += "{\"a\":";
    body += "1" + std::string(60000, '}');
    api.reply("Course/DeepObject", body);
    auto* page = element("page", dataTag(name("deepObject"), "Course/DeepObject"));
    ASSERT_TRUE(page->outputData(nullptr, name("deepObject")));
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(log.back(), "nterr1 root " + std::string(JSONService::INVALID_JSON) + " Course/DeepObject");
}

TEST_F(JSONServiceTest, TheCredentialMethodsAreNeverCached) {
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
