// Every method's answer, byte for byte, over a catalogue whose texts are awkward for a JSON writer:
// quotes, backslashes, slashes, control characters, CJK, emoji, line separators and the largest code
// point. The expected answers (AnswerBytes.golden beside this file) were written by the server when it
// still built every answer as a tree and dumped it with nlohmann::json; answers must stay that text.
// ORBILO_WRITE_GOLDEN=1 writes the file anew instead of comparing (only for a deliberate change).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "server/TestServer.h"
#include "store/SettingKeys.h"

namespace server::testing {
namespace {

using nlohmann::ordered_json;

// The last six characters are a backslash and u0041, not the letter A: a writer has to escape that
// backslash, so that a reader gets the same six characters back.
const std::string QUOTES = "引号\"与反斜杠\\ 及 /斜杠/ </script> \\u0041";
const std::string CONTROLS = std::string("控制\x01\x02\b\t\n\f\r\x1b\x1f\x7f字符");
const std::string EMOJI = "表情😀🎓👩‍🏫 全角～，。";
const std::string SEPARATORS = "\xE2\x80\xA8行\xE2\x80\xA9 \xEF\xBB\xBF \xEF\xBF\xBD \xF4\x8F\xBF\xBF";

// Lies in the source tree, so a run with ORBILO_WRITE_GOLDEN=1 changes the file kept beside this
// test.
std::filesystem::path goldenFile() {
    return std::filesystem::path(ORBILO_SOURCE_DIR) / "tests/server/api/AnswerBytes.golden";
}

class AnswerBytesTest : public ::testing::Test {
protected:
    // Without the demo catalogue, so the courses in the answers are the ones fillCatalogue adds.
    AnswerBytesTest() : server(TestServer::Options{.seeded = false}) {}

    // Three courses whose every text field is awkward, with topics, videos, examples and questions.
    void fillCatalogue() {
        // Goes straight to the store and not through HTTP, so nothing here enters the transcript.
        // A change to these records can change the answers and then means writing the golden file
        // anew.
        store::Store& store = server.app().store();
        const std::vector<std::string> texts{QUOTES, CONTROLS, EMOJI + SEPARATORS};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string& text = texts[i];
            store::CourseRecord course;
            course.name = text + " 课程" + std::to_string(i);
            course.version = text;
            // -1, 0 and 1 for the three courses, so a negative grade and zero are covered.
            course.grade = static_cast<int>(i) - 1;
            course.gradeName = "年级 " + text;
            course.subject = 7;
            course.subjectName = text;
            course.teacher = "老师 " + text;
            course.semester = static_cast<int>(i % 2);
            // 1099511627776, too large for 32 bits, which is also why the shift is done on a
            // 64-bit value.
            course.planTime = std::int64_t{1} << 40;
            course.star = 5;
            // 3, 2, 1 against the order of insertion, so an order by position can be told from
            // that one.
            course.position = static_cast<int>(texts.size() - i);
            course.id = store.addCourse(course);
            store.setCoursePicture(course.id, "covers/" + text + ".png");
            for (int t = 0; t < 2; ++t) {
                store::TopicRecord topic;
                topic.courseId = course.id;
                topic.name = "单元 " + text + "$第" + std::to_string(t + 1) + "课 " + text;
                topic.position = t;
                topic.id = store.addTopic(topic);
                // Recorded before the skip below, so topics without a video are asked for as well.
                topics.push_back({course.id, topic.id});
                if (t == 1) {
                    continue;  // still being made: no video
                }
                store::VideoRecord video;
                video.topicId = topic.id;
                video.name = "视频 " + text;
                video.duration = 18.5;
                video.position = 0;
                video.id = store.addVideo(video);
                store.setVideoFiles(video.id, "videos/" + text + "-low.mp4", "videos/medium.mp4", "");
                store::ExerciseRecord question;
                question.courseId = course.id;
                question.topicId = topic.id;
                question.role = store::ExerciseRole::Challenge;
                question.typeText = "单选题 " + text;
                question.levelText = text;
                question.imageCount = 1;
                question.options = {{"A " + text, false}, {"B\"", true}, {"", false}};
                question.id = store.addExercise(question);
                store.setExercisePictures(question.id, "exercises/" + text + "/q.png", "exercises/key.png",
                                          "");
                questions.push_back(question.id);
                // A copy of the question, its id included until addExercise gives a new one. The
                // pictures went to the store under the question's id and not into this record, so
                // they are not copied.
                store::ExerciseRecord example = question;
                example.role = store::ExerciseRole::Example;
                example.typeText = "例题";
                example.levelText = "";
                example.options.clear();
                example.id = store.addExercise(example);
                store.addExample({0, video.id, example.id, 9250, false, 0});
                store.addExample({0, video.id, question.id, 0, true, 1});
                examples.push_back(example.id);
            }
        }
    }

    // One line for the request, one for the status and body, with what differs by nature (this
    // server's address, the access tokens) named.
    void record(const std::string& verb, const std::string& method, const std::string& body,
                bool signedIn = true) {
        httplib::Headers headers{{"User-Agent", "vantu (Linux test) Quor 1.0.0"}};
        // token stays empty until the pupil has logged in, so requests before that go out without
        // the header even when signedIn is true, and are not marked as guest.
        if (signedIn && !token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        auto result = server.raw(verb, "/api/" + method, body, headers);
        // A fatal failure here leaves only record; the test that called it carries on.
        ASSERT_TRUE(result) << method;
        std::string answer = result->body;
        // The tree is used only to find access tokens; the transcript gets the text as received,
        // since dumping the tree could hide a difference. The false makes a body that is not JSON
        // a discarded value instead of an exception.
        auto parsed = ordered_json::parse(answer, nullptr, false);
        if (!parsed.is_discarded() && parsed["Data"].is_object() && parsed["Data"].contains("AccessToken")) {
            tokens.push_back(parsed["Data"]["AccessToken"]);
        }
        // Goes through the tokens of earlier answers too, in case this one repeats them.
        for (const std::string& secret : tokens) {
            replaceAll(answer, secret, "{token}");
        }
        replaceAll(answer, server.url(), "{server}");
        transcript << "> " << verb << " " << method << " " << body << (signedIn ? "" : " (guest)") << "\n"
                   << "< " << result->status << " " << answer << "\n";
    }
    void post(const std::string& method, const ordered_json& parameters, bool signedIn = true) {
        record("POST", method, parameters.dump(), signedIn);
    }

    static void replaceAll(std::string& text, const std::string& from, const std::string& to) {
        // The search goes on after the inserted text, so a replacement that contains from is not
        // replaced again. In "abab", with "ab" turned into "{token}", the second search starts at
        // 7 and finds the other "ab" there. An empty from would match everywhere, so it ends the
        // loop at once.
        for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos;
             at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }

    TestServer server;
    // Two entries for each course: topics[2 * i] has the video, question and example, topics[2 * i
    // + 1] has none of them. questions[i] and examples[i] belong to topics[2 * i], and the test
    // counts on this.
    std::vector<std::pair<std::int64_t, std::int64_t>> topics;  // course, topic
    std::vector<std::int64_t> questions;
    std::vector<std::int64_t> examples;
    std::string token;
    std::vector<std::string> tokens;
    std::ostringstream transcript;
};

// One long run over one server: users, notebook entries and the clock carry over from request to
// request, so the order is part of what is expected. A request added or moved can change the
// answers after it.
TEST_F(AnswerBytesTest, EveryMethodAnswersTheSameTextAsBefore) {
    fillCatalogue();
    store::Store& store = server.app().store();
    post("Common/GetAppVersion", ordered_json::object());
    store.putSetting(store::SettingKeys::RELEASE_VERSION, "1.2.3");
    post("Common/GetAppVersion", ordered_json::object());
    store.putSetting(store::SettingKeys::RELEASE_URL, "http://cdn/" + QUOTES + CONTROLS + EMOJI);
    post("Common/GetAppVersion", ordered_json::object());
    record("GET", "Common/GetRunningMode.cfg", "");

    // A pupil whose name needs escaping, signed up, logged in, refused.
    const std::string name = "\"学\\生/😀";
    post("Common/Register", {{"UserName", name}, {"Password", "pass\"\\1"}}, false);
    post("Common/Register", {{"UserName", name}, {"Password", "pass\"\\1"}}, false);
    post("Account/StudentLogin", {{"UserName", name}, {"Password", "wrong"}}, false);
    post("Account/StudentLogin", {{"UserName", name}, {"Password", "pass\"\\1"}}, false);
    // Guards the back() below, which is undefined on an empty vector.
    ASSERT_FALSE(tokens.empty());
    token = tokens.back();
    std::int64_t pupil = store.userByName(name).value().id;
    store.putStudy(pupil, topics[0].second, 1234, 3);
    store.putStudy(pupil, topics[1].second, 66, 1);
    // Entries 0 and 1 are the first course's topics and 4 opens the third course; the second
    // course gets no study at all.
    store.putStudy(pupil, topics[4].second, 7, 2);

    // The same requests as a guest and then as the pupil, whose study records can then show.
    for (bool signedIn : {false, true}) {
        post("Course/GetCourse", {{"PageNumber", 1}, {"PageSize", 1000}}, signedIn);
        post("Course/GetCourse", {{"PageNumber", 2}, {"PageSize", 1}}, signedIn);
        // Only three courses exist, so page 9 of 5 lies past the end, while page 2 of 1 above
        // holds a single course.
        post("Course/GetCourse", {{"PageNumber", 9}, {"PageSize", 5}}, signedIn);
        for (const auto& [course, topic] : topics) {
            post("Course/GetCourseDetail", {{"CourseId", course}}, signedIn);
            post("Course/GetCourseTopic", {{"CourseId", course}}, signedIn);
            post("Course/GetVideoPlayXml", {{"CourseID", course}, {"TopicID", topic}}, signedIn);
            post("Course/GetClassChallengeQuestion",
                 {{"CourseID", course}, {"TopicID", topic}, {"ReturnCount", 5}}, signedIn);
        }
    }
    post("Course/GetCourse", {{"PageNumber", "1"}, {"PageSize", "2"}}, false);
    post("Course/GetCourseDetail", {{"CourseId", 999}});
    post("Course/GetVideoPlayXml", {{"CourseID", 1}, {"TopicID", 999}});
    ordered_json ids = ordered_json::array();
    for (std::size_t i = 0; i < questions.size(); ++i) {
        // Six ids, example and question by turns. The second request below sends one id as text
        // instead of a list.
        ids.push_back(examples[i]);
        ids.push_back(questions[i]);
    }
    post("Course/GetSampleQuestion", {{"ExerciseIDList", ids}});
    post("Course/GetSampleQuestion", {{"ExerciseIDList", std::to_string(examples[0])}});

    // The notebook: refused without a token, then filled, listed and practised.
    post("Course/GetErrorCourseInfo", ordered_json::object(), false);
    post("Course/GetErrorCourseInfo", ordered_json::object());
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const auto& [course, topic] = topics[2 * i];
        ordered_json upload{{"CourseID", course},
                            {"TopicID", topic},
                            {"ExerciseID", questions[i]},
                            {"CreateType", 0},
                            {"Result", -1}};
        post("Course/UploadErrorQuestion", upload);
        // Repeated at the same clock time, before the hour's advance, to record what a second
        // upload of one question answers.
        post("Course/UploadErrorQuestion", upload);
        server.clock().advance(3600);
    }
    // An example instead of a question, and without CreateType and Result.
    post("Course/UploadErrorQuestion",
         {{"CourseID", topics[0].first}, {"TopicID", topics[0].second}, {"ExerciseID", examples[0]}});
    post("Course/GetErrorCourseInfo", ordered_json::object());
    post("Course/GetCourseErrorQuestionInfo", {{"CourseId", -1}, {"PageNumber", 1}, {"PageSize", 50}});
    post("Course/GetCourseErrorQuestionInfo",
         {{"CourseId", topics[2].first}, {"PageNumber", 1}, {"PageSize", 1}});
    post("Course/GetPracticeErrorQuestion", {{"PageNumber", 1}, {"PageSize", 1000}});
    // The same practice list is asked for on either side of this day, so the transcript holds
    // whatever the date changes.
    server.clock().advanceDays(1);
    post("Course/GetPracticeErrorQuestion", {{"PageNumber", 1}, {"PageSize", 1000}});
    // With three questions this asks for entries 1 to 4, one number more than there are questions.
    for (int entry = 1; entry <= static_cast<int>(questions.size()) + 1; ++entry) {
        record("GET", "Course/GetErrorQuestionDetail?errorId=" + std::to_string(entry), "");
    }
    post("Course/GetPracticeErrorQuestion", {{"PageNumber", 1}, {"PageSize", 1000}});
    // Results of revising: each kind, one sent twice, one refused.
    for (int entry = 1; entry <= static_cast<int>(questions.size()); ++entry) {
        // entry % 3 gives 1, 2 and 0, so each kind is sent once. The upload of entry 1 is repeated
        // below with the same UploadId, and the 5 after it lies outside these three.
        post("Course/UploadPracticeResult",
             {{"ErrorId", entry}, {"Result", entry % 3}, {"UploadId", "u\"" + std::to_string(entry)}});
    }
    post("Course/UploadPracticeResult", {{"ErrorId", 1}, {"Result", 1}, {"UploadId", "u\"1"}});
    post("Course/UploadPracticeResult", {{"ErrorId", 1}, {"Result", 5}, {"UploadId", "u9"}});
    post("Course/UploadPracticeResult", {{"ErrorId", 1}, {"Result", 1}, {"UploadId", "u9"}}, false);
    post("Course/GetPracticeErrorQuestion", {{"PageNumber", 1}, {"PageSize", 1000}});

    // What every method shares: refusals of malformed requests and unknown methods.
    record("POST", "Course/GetCourse", "{\"PageNumber\":");
    record("POST", "Course/GetCourse", "[1,2]");
    post("Course/GetCourseDetail", {{"CourseId", "one"}});
    post("Course/Nothing", ordered_json::object());

    if (const char* write = std::getenv("ORBILO_WRITE_GOLDEN");
        write != nullptr && std::string(write) == "1") {
        std::ofstream(goldenFile(), std::ios::binary) << transcript.str();
        // GTEST_SKIP returns from the test, so a writing run shows as skipped and does not compare
        // the file with itself.
        GTEST_SKIP() << "wrote " << goldenFile();
    }
    std::ifstream file(goldenFile(), std::ios::binary);
    ASSERT_TRUE(file) << goldenFile();
    std::istringstream actual(transcript.str());
    std::string expectedLine;
    std::string actualLine;
    std::string request;
    int line = 0;
    while (std::getline(file, expectedLine)) {
        ++line;
        ASSERT_TRUE(std::getline(actual, actualLine)) << "answers end before line " << line;
        if (expectedLine.rfind("> ", 0) == 0) {
            // Kept so that a difference in an answer line can name the request it belongs to.
            request = expectedLine;
        }
        // Stops at the first difference, as later lines could be off for the same reason.
        ASSERT_EQ(actualLine, expectedLine) << "line " << line << ", the answer to " << request;
    }
    EXPECT_FALSE(std::getline(actual, actualLine)) << "more answers than expected: " << actualLine;
    // Guards against a golden file written from too few requests. The loop over guest and pupil
    // alone makes 2 * (3 + 6 * 4) = 54 requests of at least two lines each, so 108 lines.
    EXPECT_GT(line, 100);
}

}  // namespace
}  // namespace server::testing
