// The course table against a real server on 127.0.0.1: the request it sends when its
// page has turned in, and the covers its cards fetch.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "common/courseTable/CatalogueTestbed.h"
#include "common/courseTable/CourseFields.h"
#include "common/courseTable/Table.h"
#include "orvex/data/provider/DataProviderAdapter.h"
#include "orvex/net/Server.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TestHttpServer.h"

namespace {

using catalogue_test::answer;
using catalogue_test::CatalogueTestbed;
using catalogue_test::Course;
using common::courseTable::Table;

// Reads raw bytes, since the result is served as a PNG body and must not be altered.
std::string readAsset(const std::string& path) {
    std::ifstream in(std::string(ORBILO_SOURCE_DIR) + "/assets/" + path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each test gets its own server, testbed and page. A test fills courses first and then sends
// "pag7", because the handler replies with whatever courses holds when the request arrives.
class TableFetchTest : public ::testing::Test {
protected:
    TableFetchTest() {
        server.server().Post("/api/Course/GetCourse",
                             [this](const httplib::Request& request, httplib::Response& reply) {
                                 {
                                     // The handler runs on a server thread while the test reads
                                     // the list from its own, so both sides take the mutex. The
                                     // inner block releases it before the reply is set.
                                     std::lock_guard<std::mutex> lock(mutex);
                                     bodies.push_back(request.body);
                                 }
                                 reply.set_content(courses, "application/json");
                             });
        server.server().Get("/covers/1.png", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content(readAsset("material/course/card/NoPicture@2x.png"), "image/png");
        });
        server.start();
        // The base address ends in /api/, so "Course/GetCourse" resolves to the route registered
        // above. The port is known only once the server has started.
        orvex::net::Server::URL(server.url("/api/"));
        bed.listen({"cosr1", "fl2", "fl3", "nterr1"});
        // The name given here is what the tests pass with "pag7"; the table reacts to its own
        // page's name only.
        page =
            bed.create("common.courseTable.Page", bed.document(), {},
                       {{"name", "parlour"}, {"x", "200"}, {"y", "0"}, {"width", "1400"}, {"height", "900"}});
        table = page ? dynamic_cast<Table*>(page->findChildDeeply("table")) : nullptr;
    }

    // Returns a copy made under the lock, so the caller can compare it while further requests
    // arrive.
    std::vector<std::string> received() {
        std::lock_guard<std::mutex> lock(mutex);
        return bodies;
    }
    // Runs the loop until the condition holds and the data adapter has no answer left to process.
    // Without the second part a test could go on while a received answer was still waiting to be
    // applied.
    bool settle(const std::function<bool()>& done) {
        return bed.loop.runUntil(
            [&] { return done() && !orvex::data::provider::DataProviderAdapter::instance().hasJSON(); },
            5000);
    }

    // Members are destroyed in reverse order, so the testbed comes first here: client holds a
    // reference to its loop and has to go before it.
    CatalogueTestbed bed;
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::string courses;
    // Collects events across several polls, since heard() empties the testbed's own log on each
    // call.
    std::vector<std::string> log;
    nettest::TestHttpServer server;
    // Closed before the server stops, so that no kept-alive connection holds it up.
    platform::net::HttpClient client{bed.loop};
    orvex::ui::elements::element::Element* page = nullptr;
    Table* table = nullptr;
};

TEST_F(TableFetchTest, AsksForTheWholeCatalogueWhenItsPageHasTurnedIn) {
    ASSERT_NE(table, nullptr);
    std::vector<Course> list(3);
    // Values follow the field order of Course: id, name, version, grade, grade name, subject,
    // subject name. The times, star and picture keep their defaults.
    list[0] = {1, "高中一年级数学", "人教A版", 10, "高中一年级", 1, "数学"};
    list[1] = {2, "小学三年级语文", "部编版", 3, "小学三年级", 2, "语文"};
    list[2] = {3, "初中二年级物理", "人教版", 8, "初中二年级", 3, "物理"};
    courses = answer(list).dump();

    // Another page in place: not this catalogue's.
    auto* other = bed.make(R"(<Element name="other" x="0" y="0" width="10" height="10"/>)");
    // Running a few frames gives a wrongly sent request the chance to show up before the list is
    // checked for being empty.
    other->sendEvent("pag7", true, "other");
    bed.loop.runFrames(3);
    EXPECT_TRUE(received().empty());

    page->sendEvent("pag7", true, "parlour");
    ASSERT_TRUE(settle([&] { return table->numberObjects() == 3; }));
    // Comparing the whole list also proves that exactly one request went out, asking for a single
    // page of 1000 courses.
    EXPECT_EQ(received(), std::vector<std::string>({R"({"PageNumber":1,"PageSize":1000})"}));
    EXPECT_EQ(bed.heard(), std::vector<std::string>({"cosr1 3"}));

    // Each visit asks again: never from the cache.
    page->sendEvent("pag7", true, "parlour");
    ASSERT_TRUE(settle([&] { return received().size() == 2; }));
    // The second answer replaces the cards of the first; adding to them would give 6.
    EXPECT_EQ(table->numberObjects(), 3);
}

TEST_F(TableFetchTest, CardsLoadTheirCoversAndKeepTheBackgroundWhenOneFails) {
    std::vector<Course> list(2);
    list[0] = {1, "小学一年级数学", "人教版", 1, "小学一年级", 1, "数学"};
    list[0].picture = server.url("/covers/1.png");
    list[1] = {2, "小学二年级数学", "人教版", 2, "小学二年级", 1, "数学"};
    // No route serves this path, so the second cover is answered with an error.
    list[1].picture = server.url("/covers/missing.png");
    courses = answer(list).dump();
    page->sendEvent("pag7", true, "parlour");
    // The three events can arrive over several frames, so each poll moves what was heard into log
    // until all are there.
    ASSERT_TRUE(settle([&] {
        auto heard = bed.heard();
        for (const auto& line : heard) log.push_back(line);
        return log.size() >= 3;
    }));
    EXPECT_EQ(log[0], "cosr1 2");
    EXPECT_EQ(log[1], "fl2 650 365");
    EXPECT_EQ(log[2], "fl3");
    // Clips follow the order of the answer, so index 1 is the card whose cover failed.
    auto* failed = table->clips()[1]->object();
    ASSERT_NE(failed, nullptr);
    auto* cover = dynamic_cast<orvex::ui::elements::picture::Picture*>(failed->findChild("picture"));
    ASSERT_NE(cover, nullptr);
    // The picture has no state to show after the failure, so the card's background must stay
    // visible in its place.
    EXPECT_EQ(cover->numStates(), 0);
    EXPECT_TRUE(failed->findChild("background")->visible());
}

}  // namespace
