// The learning record over the seeded demo catalogue: uploads applied once, sums from several
// machines, the lessons attended by the day, the figures in the catalogue and theater answers, the
// refusals of impossible uploads, and the last viewing.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <atomic>
#include <cstdio>
#include <limits>
#include <map>
#include <thread>

#include "server/TestServer.h"

namespace server::testing {
namespace {

using nlohmann::ordered_json;

// 2024-03-05 00:00 in the test server's UTC+8, in milliseconds: the midnight after its start.
constexpr std::int64_t MIDNIGHT = 1709568000'000;
// In milliseconds, like MIDNIGHT and the spans. MIDNIGHT - 3 * HOUR is 21:00 on the server's first
// day, twelve hours ahead of its clock, which the server accepts.
constexpr std::int64_t HOUR = 3'600'000;

// The ids an upload has to name together, and the video's length in seconds, which limits the
// ranges and the position. An id of 0 means not chosen yet.
struct Video {
    std::int64_t course = 0;
    std::int64_t topic = 0;
    std::int64_t id = 0;
    double duration = 0;
};

// Signs in as the demo pupil and picks four videos from the server's own answers, so the tests
// hold no ids beyond courses 1 and 2. A test usually builds a body with record, changes what it is
// about, sends it through applied or upload, and reads the figures back through card, detailTime,
// topicTime or lastViewing, or straight from the store.
class StudyMethodsTest : public ::testing::Test {
protected:
    StudyMethodsTest() {
        token = server.login();
        std::vector<Video> first = videosOf(1);
        a1 = first.at(0);
        a2 = first.at(1);
        for (const Video& video : first) {
            // The check for 0 keeps the first video found outside a1's topic; without it, the last
            // one would win.
            if (video.topic != a1.topic && b.id == 0) {
                b = video;  // another topic of the same course
            }
        }
        other = videosOf(2).at(0);
    }

    // The playable videos of a course, topic by topic, from its answers as the application reads them.
    std::vector<Video> videosOf(std::int64_t course) {
        std::vector<Video> videos;
        auto topics = server.call("Course/GetCourseTopic", {{"CourseId", course}})["Data"]["TopicInfoList"];
        for (const auto& topic : topics) {
            auto xml =
                server.call("Course/GetVideoPlayXml", {{"CourseID", course}, {"TopicID", topic["TopicID"]}});
            pugi::xml_document document;
            // load_string makes its own copy of the text, so the temporary string may go once this
            // statement ends.
            document.load_string(xml["Data"].get<std::string>().c_str());
            // pugixml returns an empty node for a missing child, so a topic without movies adds
            // nothing and needs no check of its own.
            for (pugi::xml_node movie : document.child("topic").children("movie")) {
                videos.push_back({course, topic["TopicID"].get<std::int64_t>(),
                                  movie.attribute("id").as_llong(), movie.attribute("duration").as_double()});
            }
        }
        return videos;
    }

    static std::string recordId(int n) {
        // 32 hexadecimal digits and the closing zero. The number is padded and in lower case, so
        // 10 ends in "0a", which the test of upper and lower case depends on.
        char text[33];
        std::snprintf(text, sizeof text, "%032x", n);
        return text;
    }
    // An upload of played seconds of the video over a span of as many seconds, from `start`, as the
    // application sends it.
    ordered_json record(const Video& video, int n, double played, std::int64_t start = MIDNIGHT - 3 * HOUR) {
        // A body the server accepts as it stands: played time equals the length of the span, and
        // the covered range runs from 0 but never past the video's end. For 100.5 s the span is
        // 100,500 ms long. Videos are named by a string, courses and topics by numbers.
        return {{"RecordID", recordId(n)},
                {"CourseID", video.course},
                {"TopicID", video.topic},
                {"VideoID", std::to_string(video.id)},
                {"PlayedSeconds", played},
                {"CoveredRanges",
                 ordered_json::array({ordered_json::array({0, std::min(played, video.duration)})})},
                {"Position", std::min(played, video.duration)},
                {"SpanStart", start},
                {"SpanEnd", start + static_cast<std::int64_t>(played * 1000)}};
    }
    ordered_json upload(const ordered_json& body, const std::string& as) {
        return server.call("Course/UploadStudyRecord", body, as);
    }
    // True if the upload counted, false if it was accepted but already known. A refusal fails the
    // State check as well, so expecting false here still demands a State of 1.
    bool applied(const ordered_json& body, const std::string& as) {
        auto answer = upload(body, as);
        EXPECT_EQ(answer["State"], 1) << answer.dump();
        return answer["Data"]["Applied"] == true;
    }

    // The pupil's figures as the three answers give them.
    ordered_json card(std::int64_t course, const std::string& as) {
        // The course is looked for in the pupil's own list. If it is not there the result is a
        // JSON null, which does not equal any expected figure.
        auto answer = server.call("Course/GetCourse", {{"PageNumber", 1}, {"PageSize", 1000}}, as);
        for (const auto& entry : answer["Data"]["MyCourseList"]) {
            if (entry["CourseID"] == course) {
                return entry;
            }
        }
        return nullptr;
    }
    std::int64_t detailTime(std::int64_t course, const std::string& as) {
        return server.call("Course/GetCourseDetail", {{"CourseId", course}}, as)["Data"]["CourseStudyedTime"];
    }
    // Whole seconds for the video's topic. The -1 for a topic that was not found cannot be
    // mistaken for a topic without study time, which gives 0.
    std::int64_t topicTime(const Video& video, const std::string& as) {
        auto answer = server.call("Course/GetCourseTopic", {{"CourseId", video.course}}, as);
        for (const auto& topic : answer["Data"]["TopicInfoList"]) {
            if (topic["TopicID"] == video.topic) {
                return topic["TopicStudiedTime"];
            }
        }
        return -1;
    }
    // Null when there is no viewing to return to, as for a guest or a pupil without uploads.
    ordered_json lastViewing(const std::string& as) {
        auto answer = server.call("Course/GetLastViewing", ordered_json::object(), as);
        EXPECT_EQ(answer["State"], 1) << answer.dump();
        return answer["Data"]["LastViewing"];
    }
    // The store is asked by user id while requests carry a token, so tests that read the store
    // need this number.
    std::int64_t pupil() { return server.app().store().userByName(TestServer::PUPIL)->id; }

    TestServer server;
    std::string token;
    Video a1, a2;  // two videos of the first topic of course 1
    Video b;       // a video of another topic of course 1
    Video other;   // a video of course 2
};

TEST_F(StudyMethodsTest, AnUploadIsAppliedOncePerPupilAndRecordId) {
    std::int64_t before = topicTime(a1, token);
    ordered_json first = record(a1, 1, 10);
    EXPECT_TRUE(applied(first, token));
    EXPECT_FALSE(applied(first, token)) << "sent again";
    // The same body and span under a new id, written with a capital A. It counts in full, so time
    // is added by record id, even where two spans overlap.
    ordered_json shouted = first;
    shouted["RecordID"] = "0000000000000000000000000000000A";
    EXPECT_TRUE(applied(shouted, token));
    EXPECT_FALSE(applied(record(a1, 10, 10), token)) << "the same id in lower case";
    // Four uploads of 10 s were sent and two of them counted.
    EXPECT_EQ(topicTime(a1, token), before + 20);

    // The fields are also taken under the other spelling of their names, as the same fields.
    ordered_json spelled;
    // Five of the names are replaced and the rest stay. The body still carries record id 1, so it
    // is recognised as sent before, which proves that the renamed id was read.
    for (auto& [key, value] : first.items()) {
        const std::map<std::string, std::string> renamed{{"RecordID", "RecordId"},
                                                         {"CourseID", "CourseId"},
                                                         {"TopicID", "TopicId"},
                                                         {"VideoID", "VideoId"},
                                                         {"CoveredRanges", "Covered"}};
        spelled[renamed.count(key) ? renamed.at(key) : key] = value;
    }
    EXPECT_FALSE(applied(spelled, token));
    spelled["RecordId"] = recordId(11);
    EXPECT_TRUE(applied(spelled, token));
    EXPECT_EQ(topicTime(a1, token), before + 30);

    // Another pupil's record ids are their own.
    std::string classmate = server.registerUser("xiaoming", "secret1");
    EXPECT_TRUE(applied(first, classmate));
    // A new account has no seeded history, so the figure is exactly this one upload.
    EXPECT_EQ(topicTime(a1, classmate), 10);
    EXPECT_EQ(topicTime(a1, token), before + 30);
}

TEST_F(StudyMethodsTest, CoveredRangesUniteAndThePositionIsTheLatestSpans) {
    // The three spans start at 21:00, 22:00 and 20:00, in order of upload, so the last one to
    // arrive is the earliest in time.
    auto body = record(a1, 1, 5);
    body["CoveredRanges"] = {{0, 5}};
    body["Position"] = 5;
    EXPECT_TRUE(applied(body, token));
    body = record(a1, 2, 8, MIDNIGHT - 2 * HOUR);
    body["CoveredRanges"] = {{0, 5}, {3, 8}, {2, 4}};  // replays add nothing to what is covered
    body["Position"] = 8.25;
    EXPECT_TRUE(applied(body, token));
    body = record(a1, 3, 2, MIDNIGHT - 4 * HOUR);  // an earlier span, uploaded late
    body["CoveredRanges"] = {{10, 11.5}};
    body["Position"] = 11.5;
    EXPECT_TRUE(applied(body, token));

    auto study = server.app().store().videoStudy(pupil(), a1.id);
    ASSERT_TRUE(study);
    // Played time is a plain sum: 5 + 8 + 2 s. Covered time is the length of the union: 0 to 8 and
    // 10 to 11.5 make 9.5 s. The position of 8.25 comes from the 22:00 span, although the one
    // ending at 11.5 arrived after it.
    EXPECT_EQ(study->playedMs, 15'000);
    EXPECT_EQ(study->coveredMs, 9'500);
    EXPECT_EQ(study->positionMs, 8'250);
    // A video without uploads has no study record at all, even though its neighbour in the topic
    // has one.
    EXPECT_FALSE(server.app().store().videoStudy(pupil(), a2.id));
}

TEST_F(StudyMethodsTest, UploadsFromTwoMachinesAtOnceAddUp) {
    // Two sign-ins of the same pupil, each with a token of its own.
    std::string machines[2] = {token, server.login()};
    std::int64_t before = topicTime(a1, token);
    constexpr int UPLOADS = 60;
    std::atomic<int> next{0};
    std::atomic<int> appliedCount{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 6; ++c) {
        clients.emplace_back([&] {
            // The six threads draw numbers from 0 to 119 from one shared counter, and each number
            // is handed out once. Numbers 2k and 2k + 1 are both record k, sent by machine 0 and
            // machine 1, often at nearly the same time. Consecutive records start 20 s apart and
            // last 10 s, so their spans do not overlap.
            for (int i = next++; i < 2 * UPLOADS; i = next++) {
                // Every record is sent by both machines; one of the two counts.
                auto answer =
                    upload(record(a1, i / 2, 10, MIDNIGHT - 3 * HOUR + (i / 2) * 20'000), machines[i % 2]);
                if (answer["State"] == 1 && answer["Data"]["Applied"] == true) {
                    ++appliedCount;
                }
            }
        });
    }
    // All threads must have ended before the totals are read, and a std::thread destroyed without
    // being joined ends the program.
    for (auto& client : clients) {
        client.join();
    }
    // Of 120 uploads exactly 60 count. A lost update would make the sums below too small, and a
    // record applied twice would make them too large.
    EXPECT_EQ(appliedCount, UPLOADS);
    EXPECT_EQ(topicTime(a1, token), before + UPLOADS * 10);
    EXPECT_EQ(server.app().store().videoStudy(pupil(), a1.id)->playedMs, UPLOADS * 10'000);
}

TEST_F(StudyMethodsTest, ALessonIsADayWithAMinuteOfTheCourse) {
    // The video is a pointer to one of the fixture's members, which live as long as the test.
    struct Span {
        const Video* video;
        std::int64_t start;
        std::int64_t end;
        double played;
    };
    struct Case {
        const char* what;
        std::vector<Span> spans;
        int course1;  // lessons attended of course 1 and course 2
        int course2;
    };
    const std::int64_t evening = MIDNIGHT - 3 * HOUR;
    // The minute is summed per course and calendar day, over all videos and topics, and courses
    // are not added together. A span across midnight is shared out between the days: 120 s with
    // half on each side gives two lessons, while 90 s with 30 s before midnight gives one, for the
    // second day only.
    const Case cases[] = {
        {"59 s", {{&a1, evening, evening + 59'000, 59}}, 0, 0},
        {"60 s", {{&a1, evening, evening + 60'000, 60}}, 1, 0},
        {"30 s of two videos of two topics on one day",
         {{&a1, evening, evening + 30'000, 30}, {&b, evening + HOUR, evening + HOUR + 30'000, 30}},
         1,
         0},
        {"60 s on each of two days",
         {{&a1, evening, evening + 60'000, 60}, {&a2, MIDNIGHT + HOUR, MIDNIGHT + HOUR + 60'000, 60}},
         2,
         0},
        {"120 s across midnight, half on each side",
         {{&a1, MIDNIGHT - 60'000, MIDNIGHT + 60'000, 120}},
         2,
         0},
        {"90 s across midnight, 30 s before it", {{&a1, MIDNIGHT - 30'000, MIDNIGHT + 60'000, 90}}, 1, 0},
        {"60 s ending at midnight, 59 s after it",
         {{&a1, MIDNIGHT - 60'000, MIDNIGHT, 60}, {&a2, MIDNIGHT, MIDNIGHT + 59'000, 59}},
         1,
         0},
        {"30 s of each of two courses on one day",
         {{&a1, evening, evening + 30'000, 30}, {&other, evening, evening + 30'000, 30}},
         0,
         0},
        {"60 s of the other course", {{&other, evening, evening + 60'000, 60}}, 0, 1},
    };
    int pupilNumber = 0;
    int n = 0;
    for (const Case& c : cases) {
        // A new pupil for each case, so that lessons from earlier cases do not add up.
        std::string pupil = server.registerUser("pupil" + std::to_string(++pupilNumber), "secret1");
        double played = 0;
        for (const Span& span : c.spans) {
            auto body = record(*span.video, ++n, span.played, span.start);
            body["SpanEnd"] = span.end;
            // Nothing covered and position 0: a lesson depends on the time played, not on how much
            // of the video was seen.
            body["CoveredRanges"] = ordered_json::array();
            body["Position"] = 0;
            EXPECT_TRUE(applied(body, pupil)) << c.what;
            // Only course 1 is summed, because the last check compares the total with that
            // course's card.
            played += span.video->course == 1 ? span.played : 0;
        }
        EXPECT_EQ(card(1, pupil)["WatchTime"], c.course1) << c.what;
        EXPECT_EQ(card(2, pupil)["WatchTime"], c.course2) << c.what;
        EXPECT_EQ(card(1, pupil)["CourseStudyedTime"], played) << c.what;
    }
}

TEST_F(StudyMethodsTest, TheFiguresOfTheThreeAnswersAddTheRecordedTimeToTheSeeded) {
    // Taken before any upload, as the text to compare with once the pupil's figures have changed.
    std::string guestPage =
        server.raw("POST", "/api/Course/GetCourse", R"({"PageNumber":1,"PageSize":1000})")->body;
    // The demo pupil starts with study time, so every later figure is checked as an increase over
    // these.
    ordered_json seeded = card(1, token);
    std::int64_t seededDetail = detailTime(1, token);
    std::int64_t seededA = topicTime(a1, token);
    std::int64_t seededB = topicTime(b, token);
    EXPECT_GT(seeded["CourseStudyedTime"].get<int>(), 0) << "the demo pupil's seeded history";
    EXPECT_EQ(seededDetail, seeded["CourseStudyedTime"]);

    EXPECT_TRUE(applied(record(a1, 1, 100.5), token));
    EXPECT_TRUE(applied(record(a2, 2, 50.4, MIDNIGHT - 2 * HOUR), token));
    EXPECT_TRUE(applied(record(b, 3, 30.7, MIDNIGHT - HOUR), token));

    ordered_json now = card(1, token);
    // 100.5 + 50.4 + 30.7 s is 181.6 s, and the fraction is dropped after adding. Cutting each
    // upload first would give 180, and rounding the sum would give 182.
    EXPECT_EQ(now["CourseStudyedTime"], seeded["CourseStudyedTime"].get<int>() + 181) << "181.6 s played";
    // The three spans start at 21:00, 22:00 and 23:00 of one evening, so together they make a
    // single lesson.
    EXPECT_EQ(now["WatchTime"], seeded["WatchTime"].get<int>() + 1);
    EXPECT_EQ(detailTime(1, token), seededDetail + 181);
    // Each topic is cut to whole seconds by itself. The topics gain 150 and 30, one second less
    // than the 181 of the course.
    EXPECT_EQ(topicTime(a1, token), seededA + 150) << "150.9 s";
    EXPECT_EQ(topicTime(b, token), seededB + 30);

    // A guest keeps the zeros, the kept page byte for byte; another pupil sees only their own.
    EXPECT_EQ(server.raw("POST", "/api/Course/GetCourse", R"({"PageNumber":1,"PageSize":1000})")->body,
              guestPage);
    EXPECT_EQ(detailTime(1, ""), 0);
    EXPECT_EQ(topicTime(a1, ""), 0);
    std::string classmate = server.registerUser("xiaohong", "secret1");
    EXPECT_EQ(card(1, classmate)["CourseStudyedTime"], 0);
    EXPECT_EQ(card(1, classmate)["WatchTime"], 0);
    EXPECT_EQ(detailTime(1, classmate), 0);
    EXPECT_EQ(topicTime(a1, classmate), 0);
    EXPECT_TRUE(applied(record(a1, 1, 20), classmate));
    EXPECT_EQ(card(1, classmate)["CourseStudyedTime"], 20);
    // 20 s count as study time but stay below the minute that makes a lesson.
    EXPECT_EQ(card(1, classmate)["WatchTime"], 0);
    EXPECT_EQ(card(1, token)["CourseStudyedTime"], now["CourseStudyedTime"]);
}

TEST_F(StudyMethodsTest, ImpossibleUploadsAreRefusedAndChangeNothing) {
    std::int64_t before = topicTime(a1, token);
    const std::int64_t start = MIDNIGHT - 3 * HOUR;
    // The valid upload every case changes one thing of: 10 s played over 10 s.
    const ordered_json valid = record(a1, 7, 10, start);
    // The changes replace fields of the valid body, and the message is the one the refusal must
    // give.
    struct Case {
        const char* what;
        ordered_json changes;
        const char* message;
    };
    // One millisecond past the margin of one second that is allowed after the video's end. The
    // edge cases below use exactly one second.
    const double end = a1.duration + 1.001;
    // Each value lies just beyond its limit where there is one. The span of 10 s allows 2 * 10 + 5
    // = 25 s played, so 25.01 is too much. The span of more than a day begins 86,400,001 ms before
    // its end, one millisecond too long. The one ahead of the server starts 55 hours after its
    // clock.
    const Case cases[] = {
        {"a short record id", {{"RecordID", "abc"}}, "学习记录编号无效"},
        {"a record id that is not hex", {{"RecordID", std::string(31, '0') + "g"}}, "学习记录编号无效"},
        {"no such course", {{"CourseID", 999}}, "课程不存在"},
        {"a topic of another course", {{"TopicID", other.topic}}, "课时不存在"},
        {"a video of another topic", {{"VideoID", std::to_string(b.id)}}, "视频不存在"},
        {"no such video", {{"VideoID", "999999"}}, "视频不存在"},
        {"a span that ends before it starts", {{"SpanEnd", start - 1}}, "学习时段无效"},
        {"a span of more than a day", {{"SpanStart", start + 10'000 - 86'400'001}}, "学习时段无效"},
        {"a span before 1970", {{"SpanStart", -10'000}, {"SpanEnd", 0}}, "学习时段无效"},
        {"the largest numbers as its ends",
         {{"SpanStart", std::int64_t{0}}, {"SpanEnd", std::numeric_limits<std::int64_t>::max()}},
         "学习时段无效"},
        {"a span two days ahead of the server",
         {{"SpanStart", MIDNIGHT + 40 * HOUR}, {"SpanEnd", MIDNIGHT + 40 * HOUR + 10'000}},
         "学习时段无效"},
        {"more than twice the span and 5 s played", {{"PlayedSeconds", 25.01}}, "播放时长与学习时段不符"},
        {"negative played time", {{"PlayedSeconds", -1}}, "播放时长与学习时段不符"},
        {"a range past the video's end", {{"CoveredRanges", {{0, end}}}}, "播放区间超出视频范围"},
        {"a range ending before it starts", {{"CoveredRanges", {{5, 4}}}}, "播放区间超出视频范围"},
        {"a range before the start", {{"CoveredRanges", {{-0.5, 4}}}}, "播放区间超出视频范围"},
        {"a position past the video's end", {{"Position", end}}, "播放位置超出视频范围"},
        {"a negative position", {{"Position", -1}}, "播放位置超出视频范围"},
    };
    for (const Case& c : cases) {
        ordered_json body = valid;
        // update overwrites the named fields and keeps the others. Most cases thus carry record id
        // 7, which the valid upload uses after all the refusals.
        body.update(c.changes);
        auto answer = upload(body, token);
        EXPECT_EQ(answer["State"], 0) << c.what;
        EXPECT_EQ(answer["Message"], c.message) << c.what;
    }
    // Without a token, or with an unknown one: not the pupil's to upload.
    for (const std::string& who : {std::string(), std::string(64, 'f')}) {
        auto answer = upload(valid, who);
        EXPECT_EQ(answer["State"], 0);
        EXPECT_EQ(answer["Message"], "请先登录");
    }
    // Fields that cannot be read are refused too (State 2 would have the application send the
    // record again and again); a movie id that is no number names no video.
    ordered_json missing = valid;
    // update can replace a field but not remove one, so the body without SpanEnd is made
    // separately and not as a row of the table.
    missing.erase("SpanEnd");
    const std::pair<ordered_json, const char*> unreadable[] = {
        {{{"PlayedSeconds", "many"}}, "学习记录格式错误"},
        {{{"CoveredRanges", {{1, 2, 3}}}}, "学习记录格式错误"},
        {{{"SpanEnd", 1.5}}, "学习记录格式错误"},
        {{{"RecordID", 7}}, "学习记录格式错误"},
        {{{"VideoID", "v12"}}, "视频不存在"},
    };
    for (const auto& [changes, message] : unreadable) {
        ordered_json body = valid;
        body.update(changes);
        auto answer = upload(body, token);
        EXPECT_EQ(answer["State"], 0) << changes.dump();
        EXPECT_EQ(answer["Message"], message) << changes.dump();
    }
    EXPECT_EQ(upload(missing, token)["Message"], "学习记录格式错误");
    // Neither the study time nor the last viewing has moved. The demo pupil's seeded time does not
    // count as a viewing, so null is the right answer here.
    EXPECT_EQ(topicTime(a1, token), before);
    EXPECT_TRUE(lastViewing(token).is_null());
    EXPECT_TRUE(applied(valid, token)) << "no refusal used up the record id";

    // What is possible at the edges: the margins themselves, a span of exactly a day.
    const Case edges[] = {
        {"twice the span and 5 s played", {{"PlayedSeconds", 25}}, ""},
        {"a range to the video's end and its second of margin",
         {{"CoveredRanges", {{0, a1.duration + 1}}}},
         ""},
        {"the position at the end and its margin", {{"Position", a1.duration + 1}}, ""},
        {"a span of a day", {{"SpanStart", start + 10'000 - 86'400'000}}, ""},
        {"a span without length and nothing covered",
         {{"SpanEnd", start}, {"PlayedSeconds", 5}, {"CoveredRanges", ordered_json::array()}},
         ""},
    };
    int n = 100;
    for (const Case& c : edges) {
        ordered_json body = valid;
        // Id 7 has been used by now, so each edge case needs its own, or it would be answered as a
        // repeat and not count.
        body["RecordID"] = recordId(++n);
        body.update(c.changes);
        EXPECT_TRUE(applied(body, token)) << c.what;
    }
}

TEST_F(StudyMethodsTest, TheLastViewingIsTheUploadWhoseSpanEndedLast) {
    EXPECT_TRUE(lastViewing("").is_null()) << "a guest";
    EXPECT_TRUE(lastViewing(token).is_null()) << "nothing recorded yet";

    auto body = record(a1, 1, 10, MIDNIGHT - 3 * HOUR);
    body["Position"] = 9.5;
    EXPECT_TRUE(applied(body, token));
    // Compared as text, which also fixes the order of the fields and their types: VideoId is a
    // string, the other ids are numbers, and the position keeps its fraction.
    EXPECT_EQ(lastViewing(token).dump(), R"({"CourseId":1,"TopicId":)" + std::to_string(a1.topic) +
                                             R"(,"VideoId":")" + std::to_string(a1.id) +
                                             R"(","Position":9.5})");

    body = record(other, 2, 10, MIDNIGHT - 2 * HOUR);
    body["Position"] = 3;
    EXPECT_TRUE(applied(body, token));
    // A span from before, uploaded later (from a machine that was offline), counts but does not move it.
    EXPECT_TRUE(applied(record(b, 3, 10, MIDNIGHT - 4 * HOUR), token));
    // The spans start at 21:00, 22:00 and 20:00 and each lasts 10 s, so the video of course 2
    // stays the last viewing although another upload came after it.
    ordered_json last = lastViewing(token);
    EXPECT_EQ(last["CourseId"], other.course);
    EXPECT_EQ(last["TopicId"], other.topic);
    EXPECT_EQ(last["VideoId"], std::to_string(other.id));
    EXPECT_EQ(last["Position"], 3);

    std::string another = server.registerUser("xiaogang", "secret1");
    EXPECT_TRUE(lastViewing(another).is_null()) << "another pupil's viewing is not theirs";
}

}  // namespace
}  // namespace server::testing
