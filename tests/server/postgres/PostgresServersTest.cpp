// Two orbilo-server processes on one PostgreSQL database: whatever one of them did, the other
// knows, because neither keeps state of its own.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SeedRun.h"
#include "seed/DemoCatalogue.h"
#include "server/RecordingMediaGenerator.h"
#include "server/cli/ServerProcess.h"
#include "server/postgres/TestDatabase.h"
#include "store/postgres/PostgresStore.h"

namespace server::testing {
namespace {

using nlohmann::ordered_json;

// Makes a new folder for each fixture, so runs side by side do not share one. mkdtemp replaces the
// X's in place, which is why it gets the string's own buffer and why the pattern is the real path
// afterwards.
std::filesystem::path temporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbilo-pg-servers-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

class PostgresServersTest : public ::testing::Test {
protected:
    static constexpr const char* PUPIL = "demo";
    static constexpr const char* PASSWORD = "orbilo123";

    // The catalogue is seeded before either process starts. Both then get the same folder and the
    // same database address, so a difference between their answers can only come from what a
    // process holds itself.
    PostgresServersTest() : data(temporaryFolder()) {
        seed(seed::DemoCatalogue::build(PUPIL, PASSWORD));
        servers[0] =
            std::make_unique<ServerProcess>(data, std::vector<std::string>{"--database", database.url()});
        servers[1] =
            std::make_unique<ServerProcess>(data, std::vector<std::string>{"--database", database.url()});
    }
    // A clean stop is part of every test: each server must exit by itself with status 0 within 10
    // seconds of SIGTERM, or its log is printed. The folder goes only after both have been told to
    // stop, and the error code keeps a failed removal from throwing out of the destructor.
    ~PostgresServersTest() override {
        for (auto& server : servers) {
            if (server) {
                auto status = server->signalAndWait(SIGTERM, std::chrono::seconds(10));
                EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << server->log();
            }
        }
        std::error_code error;
        std::filesystem::remove_all(data, error);
    }

    // Sends one API call to the chosen server and returns the parsed answer. Without an answer it
    // records a failure and returns null, whose "State" then equals no number; a body that is not
    // JSON gives a discarded value instead of an exception from the parser. Each call makes its
    // own client, so the upload threads share no connection.
    ordered_json call(int server, const std::string& method, const ordered_json& parameters,
                      const std::string& token = "") {
        httplib::Client client("127.0.0.1", servers[server]->port());
        client.set_read_timeout(20);
        httplib::Headers headers{{"User-Agent", "vantu (Linux test) Quor 1.0.0"}};
        if (!token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        auto result = client.Post(("/api/" + method).c_str(), headers, parameters.dump(), "application/json");
        if (!result) {
            ADD_FAILURE() << method << " on server " << server << ": no answer";
            return nullptr;
        }
        return ordered_json::parse(result->body, nullptr, false);
    }
    // Returns an empty string when the login is refused, so callers test the token for emptiness
    // to learn the outcome.
    std::string login(int server, const std::string& name = PUPIL, const std::string& password = PASSWORD) {
        auto answer = call(server, "Account/StudentLogin", {{"UserName", name}, {"Password", password}});
        return answer["State"] == 1 ? answer["Data"].value("AccessToken", "") : "";
    }

    // Runs the seed inside the test process, straight against the database. The constructor uses
    // it before the servers exist; the catalogue test calls it again while both are running, where
    // it acts as a third process changing their data.
    void seed(const seed::Catalogue& catalogue) {
        app::SeedRun::Config config;
        config.dataFolder = data;
        config.database = database.url();
        config.passwordStrength = auth::PasswordHasher::Strength::minimal();
        RecordingMediaGenerator media;
        util::Log quiet(nullptr);
        app::SeedRun::run(config, catalogue, media, quiet);
    }

    // Declaration order matters: the database is ready before the constructor body seeds it, and
    // as members are destroyed in reverse, it outlasts the server objects that use it.
    TestDatabase database;
    std::filesystem::path data;
    std::unique_ptr<ServerProcess> servers[2];
};

TEST_F(PostgresServersTest, ATokenIssuedByOneIsAcceptedByTheOther) {
    ASSERT_GT(servers[0]->port(), 0) << servers[0]->log();
    ASSERT_GT(servers[1]->port(), 0) << servers[1]->log();
    std::string token = login(0);
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(call(1, "Course/GetErrorCourseInfo", ordered_json::object(), token)["State"], 1);
    // The same call with an invented token must fail, which shows that the success above depended
    // on the token and not on an open method.
    EXPECT_NE(call(1, "Course/GetErrorCourseInfo", ordered_json::object(), std::string(64, 'f'))["State"], 1);
}

TEST_F(PostgresServersTest, ALoginSlowdownStartedOnOneHoldsOnTheOther) {
    ASSERT_GT(servers[0]->port() * servers[1]->port(), 0);
    // Wrong passwords on the first server until the name is closed for 8 s: long enough that the
    // second server's answer cannot come after the end of the wait, however loaded the machine.
    store::postgres::PostgresStore store(database.url());
    // Seconds left until the name opens again, read from the database itself. It is 0 with no
    // recorded failure and can be negative once a wait has passed.
    auto closedFor = [&] {
        auto failure = store.loginFailure(PUPIL);
        return failure ? failure->blockedUntil - static_cast<std::int64_t>(std::time(nullptr)) : 0;
    };
    // Shorter waits are sat out before the next wrong password, so each attempt is made while the
    // name is open. The loop ends as soon as 6 or more seconds remain; the limit of 12 attempts
    // keeps it from running on if the waits never grow.
    for (int attempt = 0; attempt < 12 && closedFor() < 6; ++attempt) {
        while (closedFor() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_TRUE(login(0, PUPIL, "wrong-password").empty());
    }
    ASSERT_GE(closedFor(), 6);
    // The password is right this time, so only the slowdown recorded through the first server can
    // refuse it. The message is checked too, to rule out a refusal for another reason.
    auto refused = call(1, "Account/StudentLogin", {{"UserName", PUPIL}, {"Password", PASSWORD}});
    EXPECT_NE(refused["State"], 1);
    EXPECT_NE(refused.value("Message", "").find("登录失败次数过多"), std::string::npos) << refused.dump();
}

TEST_F(PostgresServersTest, ACatalogueChangedByAnotherProcessIsWhatBothAnswerNext) {
    ASSERT_GT(servers[0]->port() * servers[1]->port(), 0);
    auto page = [&](int server) {
        return call(server, "Course/GetCourse", {{"PageNumber", 1}, {"PageSize", 1000}})["Data"];
    };
    // The two servers listen on different ports, so only the part from "/media/" on can be
    // compared. If that part is missing, find gives npos and min turns it into the length, so the
    // result is empty rather than an exception. A course that is not listed gives an empty string
    // as well.
    auto pictureOf = [&](int server, std::int64_t course) {
        ordered_json data = page(server);
        for (const auto& entry : data["MyCourseList"]) {
            if (entry["CourseID"] == course) {
                std::string address = entry["CoursePicture"];  // the server's own address, then the path
                return address.substr(std::min(address.size(), address.find("/media/")));
            }
        }
        return std::string();
    };
    // Both servers are asked before the change, so that a page one of them went on using would
    // show up below as the old picture. An empty cover would make the comparisons pass for
    // nothing.
    std::string cover = pictureOf(0, 1);
    ASSERT_FALSE(cover.empty());
    EXPECT_EQ(pictureOf(1, 1), cover);  // both keep the page now

    store::postgres::PostgresStore store(database.url());
    // Written directly to the database: neither server is told, so each has to notice the change
    // on its own.
    store.setCoursePicture(1, "covers/changed.png");
    for (int server : {0, 1}) {
        std::string changed = pictureOf(server, 1);
        EXPECT_NE(changed, cover) << server;
        EXPECT_EQ(changed, "/media/covers/changed.png") << server;
    }

    // Seeded anew (the old rows emptied in the seed's transaction) with one course.
    seed::Catalogue one;
    // A course with default values apart from its name. The catalogue holds no pupil, which does
    // no harm here because the course page is requested without a token.
    one.courses.push_back({});
    one.courses.back().name = "唯一的课程";
    seed(one);
    for (int server : {0, 1}) {
        auto data = page(server);
        EXPECT_EQ(data["TotalCount"], 1) << server;
        EXPECT_EQ(data["MyCourseList"][0]["CourseName"], "唯一的课程") << server;
    }
}

TEST_F(PostgresServersTest, UploadsSpreadOverBothGiveTheRowsOfOneProcess) {
    ASSERT_GT(servers[0]->port() * servers[1]->port(), 0);
    std::string tokens[2] = {login(0), login(1)};
    ASSERT_FALSE(tokens[0].empty());
    auto topics = call(0, "Course/GetCourseTopic", {{"CourseId", 1}})["Data"]["TopicInfoList"];
    ordered_json topic = topics[0]["TopicID"];
    auto questions =
        call(1, "Course/GetClassChallengeQuestion",
             {{"CourseID", 1}, {"TopicID", topic}, {"ReturnCount", 5}})["Data"]["ExerciseDetailList"];
    ASSERT_FALSE(questions.empty());

    store::postgres::PostgresStore store(database.url());
    std::int64_t pupil = store.userByName(PUPIL)->id;
    // The seeded notebook may already hold some of these questions. A set of both counts such a
    // question once, just as the notebook should.
    std::set<std::int64_t> expected;
    for (const auto& entry : store.notebook(pupil, std::nullopt, 0, 10000)) {
        expected.insert(entry.exerciseId);
    }
    for (const auto& question : questions) {
        expected.insert(question["ExerciseID"].get<std::int64_t>());
    }

    // 200 uploads of the same few questions from 8 clients, every other one to the other server.
    constexpr int UPLOADS = 200;
    constexpr int CLIENTS = 8;
    // A shared counter hands out the work: each index goes to exactly one client, whichever is
    // free. At the end every client draws one number past the limit and stops.
    std::atomic<int> next{0};
    std::atomic<int> accepted{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < CLIENTS; ++c) {
        clients.emplace_back([&] {
            for (int i = next++; i < UPLOADS; i = next++) {
                int server = i % 2;
                // With five questions, each one reaches both servers, since 5 is odd: upload 0
                // sends the first question to server 0 and upload 5 sends it to server 1. Inserts
                // of the same row thus meet across processes as well as within one.
                const auto& question = questions[static_cast<std::size_t>(i) % questions.size()];
                auto answer = call(server, "Course/UploadErrorQuestion",
                                   {{"CourseID", 1},
                                    {"TopicID", topic},
                                    {"ExerciseID", question["ExerciseID"]},
                                    {"CreateType", 0},
                                    {"Result", -1}},
                                   tokens[server]);
                if (answer["State"] == 1) {
                    ++accepted;
                }
            }
        });
    }
    // All threads are joined before the first check, because they use the locals of this test by
    // reference and destroying a running std::thread would end the program.
    for (auto& client : clients) {
        client.join();
    }
    // A repeated upload of a question must be accepted like the first, not answered with an error.
    EXPECT_EQ(accepted, UPLOADS);

    std::set<std::int64_t> found;
    auto entries = store.notebook(pupil, std::nullopt, 0, 10000);
    for (const auto& entry : entries) {
        found.insert(entry.exerciseId);
    }
    EXPECT_EQ(found, expected);
    // The set above hides duplicates, so the number of rows is compared separately: two rows for
    // one question would pass the first check and fail here.
    EXPECT_EQ(entries.size(), expected.size()) << "one row per question, as one process gives";
    EXPECT_EQ(store.notebookCount(pupil, std::nullopt), static_cast<int>(expected.size()));
}

TEST_F(PostgresServersTest, StudyRecordsSentToBothAtOnceAreAppliedOnceAndAddUp) {
    ASSERT_GT(servers[0]->port() * servers[1]->port(), 0);
    std::string tokens[2] = {login(0), login(1)};  // two machines of the pupil, one on each
    ASSERT_FALSE(tokens[0].empty());
    ASSERT_FALSE(tokens[1].empty());
    auto topics = call(0, "Course/GetCourseTopic", {{"CourseId", 1}}, tokens[0])["Data"]["TopicInfoList"];
    std::int64_t topic = topics[0]["TopicID"];
    // The seed may have given the topic some study time already, so the final check adds to this
    // value.
    std::int64_t seeded = topics[0]["TopicStudiedTime"];
    store::postgres::PostgresStore store(database.url());
    std::int64_t video = store.videos(topic).at(0).id;
    // Milliseconds, taken once, so the two copies of a record are identical and different records
    // differ only in their id.
    std::int64_t spanEnd = static_cast<std::int64_t>(std::time(nullptr)) * 1000;

    // 80 records of 10 s, each sent to both servers by different clients at about the same time.
    constexpr int RECORDS = 80;
    std::atomic<int> next{0};
    std::atomic<int> applied{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c) {
        clients.emplace_back([&] {
            // Neighbouring indexes carry the same record to different servers: 6 and 7 both send
            // record 3, the first to server 0 and the second to server 1.
            for (int i = next++; i < 2 * RECORDS; i = next++) {
                // Room for 32 hexadecimal digits and the closing NUL.
                char id[33];
                std::snprintf(id, sizeof id, "%032x", i / 2);
                int server = i % 2;
                auto answer = call(server, "Course/UploadStudyRecord",
                                   {{"RecordID", id},
                                    {"CourseID", 1},
                                    {"TopicID", topic},
                                    {"VideoID", std::to_string(video)},
                                    {"PlayedSeconds", 10},
                                    {"CoveredRanges", {{0, 10}}},
                                    {"Position", 10},
                                    {"SpanStart", spanEnd - 10'000},
                                    {"SpanEnd", spanEnd}},
                                   tokens[server]);
                // The copy that comes second must still succeed, only with Applied false. So the
                // 160 requests should give no refusals and exactly 80 applied.
                if (answer["State"] != 1) {
                    ++refused;
                } else if (answer["Data"]["Applied"] == true) {
                    ++applied;
                }
            }
        });
    }
    for (auto& client : clients) {
        client.join();
    }
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(applied, RECORDS);
    std::int64_t pupil = store.userByName(PUPIL)->id;
    // Played time adds up over the records, 80 * 10,000 = 800,000 ms, while covered time stays at
    // 10,000 ms because every record covers the same first ten seconds.
    EXPECT_EQ(store.videoStudy(pupil, video)->playedMs, RECORDS * 10'000);
    EXPECT_EQ(store.videoStudy(pupil, video)->coveredMs, 10'000);
    for (int server : {0, 1}) {
        auto answer = call(server, "Course/GetCourseTopic", {{"CourseId", 1}}, tokens[server]);
        // The topic's time is in seconds, so the records add 800 to the seeded value, and both
        // servers must report the same sum whichever of them applied a record.
        EXPECT_EQ(answer["Data"]["TopicInfoList"][0]["TopicStudiedTime"], seeded + RECORDS * 10) << server;
    }
}

}  // namespace
}  // namespace server::testing
