// The catalogue and theater methods over the seeded demo catalogue, as a guest and as the demo pupil.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <set>

#include "seed/Seeder.h"
#include "server/TestServer.h"

namespace server::testing {
namespace {

using nlohmann::ordered_json;

// Queries one seeded server for courses, topics, play XML, example pages and challenge questions,
// and checks that the answers agree with each other. The helpers fetch and unwrap one answer each.
// The larger tests walk from a course to its topics, then to the videos or questions of each
// topic, and compare sums and counts along the way. The server is a static shared by the whole
// suite, so the exact counts expected here rely on no test changing the seeded catalogue.
class CourseMethodsTest : public ::testing::Test {
protected:
    // Google Test runs this once before the suite's first test, so the walks over the whole
    // catalogue share one server instead of starting one per test.
    static void SetUpTestSuite() { server = new TestServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    // Asks for a single page of 1000, which is the whole catalogue only while it holds no more
    // courses than that. An empty token makes the call as a guest. The checks in these helpers are
    // EXPECT because the fatal ASSERT macros work only in functions returning void.
    static ordered_json courses(const std::string& token = "") {
        auto answer = server->call("Course/GetCourse", {{"PageNumber", 1}, {"PageSize", 1000}}, token);
        EXPECT_EQ(answer["State"], 1);
        return answer["Data"]["MyCourseList"];
    }
    static ordered_json topics(std::int64_t course) {
        auto answer = server->call("Course/GetCourseTopic", {{"CourseId", course}});
        EXPECT_EQ(answer["State"], 1);
        return answer["Data"]["TopicInfoList"];
    }
    // The answer's Data is a JSON string that itself holds the XML, so it is parsed a second time
    // here. load_string works on its own copy of the text, so the returned document stays valid
    // after the answer is gone.
    static pugi::xml_document playXml(std::int64_t course, std::int64_t topic) {
        // The key is spelled CourseID here, but CourseId for GetCourseTopic and GetCourseDetail.
        auto answer = server->call("Course/GetVideoPlayXml", {{"CourseID", course}, {"TopicID", topic}});
        EXPECT_EQ(answer["State"], 1);
        pugi::xml_document document;
        EXPECT_TRUE(answer["Data"].is_string());
        EXPECT_TRUE(document.load_string(answer["Data"].get<std::string>().c_str()));
        return document;
    }
    // Takes JSON rather than a string so that a null or a number simply fails the check; plain
    // strings convert on the way in.
    bool isMediaUrl(const ordered_json& value, const std::string& extension) {
        if (!value.is_string()) {
            return false;
        }
        std::string text = value;
        // rfind with position 0 can match only at the start, so this is a prefix test. The length
        // check must come before the comparison, because the subtraction is unsigned and would
        // wrap for a text shorter than the extension.
        return text.rfind(server->url() + "/media/", 0) == 0 && text.size() > extension.size() &&
               text.compare(text.size() - extension.size(), extension.size(), extension) == 0;
    }

    static TestServer* server;
};

// A static member that is not inline needs this one definition outside the class.
TestServer* CourseMethodsTest::server = nullptr;

TEST_F(CourseMethodsTest, TheCatalogueSpansSchoolLevelsSubjectsAndVersions) {
    ordered_json list = courses();
    ASSERT_GE(list.size(), 12u);
    std::set<std::string> levels;
    std::set<int> subjects;
    std::set<std::string> versions;
    int empty = 0;
    for (const auto& course : list) {
        EXPECT_TRUE(course["CourseID"].is_number_integer());
        EXPECT_TRUE(course["CourseName"].is_string());
        EXPECT_TRUE(isMediaUrl(course["CoursePicture"], ".png")) << course["CoursePicture"];
        EXPECT_TRUE(course["CourseVersion"].is_string());
        EXPECT_TRUE(course["Grade"].is_number_integer());
        EXPECT_TRUE(course["GradeName"].is_string());
        EXPECT_TRUE(course["Subject"].is_number_integer());
        EXPECT_TRUE(course["SubjectName"].is_string());
        EXPECT_TRUE(course["CourseTotalTime"].is_number());
        EXPECT_EQ(course["CourseStudyedTime"], 0) << "a guest has studied nothing";
        EXPECT_TRUE(course["PlanTime"].is_number());
        EXPECT_EQ(course["WatchTime"], 0);
        ASSERT_TRUE(course["CourseStar"].is_number_integer());
        EXPECT_GE(course["CourseStar"].get<int>(), 0);
        EXPECT_LE(course["CourseStar"].get<int>(), 5);
        std::string grade = course["GradeName"];
        // Cuts by bytes, not characters: each of the three level names is two characters of three
        // UTF-8 bytes, so the first six bytes of a grade name are its level.
        levels.insert(grade.substr(0, std::string("小学").size()));
        subjects.insert(course["Subject"].get<int>());
        versions.insert(course["CourseVersion"].get<std::string>());
        empty += course["CourseTotalTime"] == 0;
    }
    EXPECT_EQ(levels, (std::set<std::string>{"小学", "初中", "高中"}));
    EXPECT_GE(subjects.size(), 5u);
    EXPECT_GE(versions.size(), 4u);
    // Exactly one seeded course has no video time at all; adding a second empty course to the seed
    // breaks this.
    EXPECT_EQ(empty, 1);
}

TEST_F(CourseMethodsTest, TheCatalogueIsPaged) {
    // The lambda returns by value, so Data is copied out before the temporary answer it belongs to
    // is destroyed.
    auto page = [](int number, int size) {
        return server->call("Course/GetCourse", {{"PageNumber", number}, {"PageSize", size}})["Data"];
    };
    ordered_json all = courses();
    ordered_json second = page(2, 5);
    ASSERT_EQ(second["MyCourseList"].size(), 5u);
    // Pages count from 1, so page 2 of size 5 starts at index (2 - 1) * 5 = 5 of the full list.
    EXPECT_EQ(second["MyCourseList"][0]["CourseID"], all[5]["CourseID"]);
    // TotalCount is the size of the whole catalogue, not of the page returned.
    EXPECT_EQ(second["TotalCount"], all.size());
    EXPECT_TRUE(page(100, 5)["MyCourseList"].empty());
    EXPECT_EQ(page(1, 100000)["MyCourseList"].size(), all.size());
}

TEST_F(CourseMethodsTest, ThePupilSeesTheirOwnStudy) {
    std::string token = server->login();
    int studied = 0;
    for (const auto& course : courses(token)) {
        if (course["CourseStudyedTime"].get<int>() > 0) {
            ++studied;
            // Study time and watch count have to appear together: a course with time studied but
            // no viewing would be inconsistent.
            EXPECT_GT(course["WatchTime"].get<int>(), 0);
        }
    }
    EXPECT_GE(studied, 3);
}

TEST_F(CourseMethodsTest, CourseDetailCarriesTheSummaryFields) {
    for (const auto& course : courses()) {
        auto answer = server->call("Course/GetCourseDetail", {{"CourseId", course["CourseID"]}});
        ASSERT_EQ(answer["State"], 1);
        const ordered_json& data = answer["Data"];
        EXPECT_EQ(data["CourseName"], course["CourseName"]);
        EXPECT_TRUE(data["TeacherName"].is_string());
        EXPECT_TRUE(data["TopicCount"].is_number_integer());
        // The count in the detail is checked against the list that GetCourseTopic really returns,
        // so the two methods can't drift apart.
        EXPECT_EQ(data["TopicCount"], topics(course["CourseID"]).size());
        EXPECT_TRUE(data["PlanTime"].is_number_integer());
        EXPECT_GT(data["PlanTime"].get<int>(), 0);
        EXPECT_EQ(data["GradeName"], course["GradeName"]);
        EXPECT_TRUE(data["Semester"] == 0 || data["Semester"] == 1);
        EXPECT_EQ(data["SubjectName"], course["SubjectName"]);
        EXPECT_TRUE(data["CourseStudyedTime"].is_number_integer());
        EXPECT_EQ(data["CoursePicture"], course["CoursePicture"]);
    }
    auto missing = server->call("Course/GetCourseDetail", {{"CourseId", 999999}});
    EXPECT_EQ(missing["State"], 0);
    EXPECT_EQ(missing["Message"], "课程不存在");
    // -1 is a well-formed number, so it is answered like an unknown course with State 0, not with
    // the State 2 of a mistyped parameter.
    EXPECT_EQ(server->call("Course/GetCourseTopic", {{"CourseId", -1}})["State"], 0);
}

TEST_F(CourseMethodsTest, TopicsAreFoldersOfLessonsSomeStillBeingMade) {
    int folders = 0;
    int making = 0;
    for (const auto& course : courses()) {
        std::int64_t total = 0;
        for (const auto& topic : topics(course["CourseID"])) {
            EXPECT_TRUE(topic["TopicID"].is_number_integer());
            ASSERT_TRUE(topic["TopicName"].is_string());
            EXPECT_TRUE(topic["TopicStudiedTime"].is_number_integer());
            ASSERT_TRUE(topic["TopicTotalTime"].is_number_integer());
            // A '$' in the name separates the folder from the lesson. This counts topics that lie
            // in a folder, not distinct folders.
            folders += topic["TopicName"].get<std::string>().find('$') != std::string::npos;
            making += topic["TopicTotalTime"] == 0;
            total += topic["TopicTotalTime"].get<std::int64_t>();
        }
        // A course's total must be the sum of its topics; topics without video add 0, and the
        // empty course compares 0 with 0.
        EXPECT_EQ(total, course["CourseTotalTime"].get<std::int64_t>()) << course["CourseName"];
    }
    EXPECT_GT(folders, 20);
    EXPECT_GT(making, 10);
}

TEST_F(CourseMethodsTest, PlayXmlListsEachVideoWithItsQualitiesAndExamples) {
    // Collected across all courses, since a file name must be unique in the whole catalogue and
    // not just within one topic.
    std::set<std::string> fileNames;
    int intervals = 0;
    int examples = 0;
    int withoutPicture = 0;
    std::set<std::int64_t> pageCounts;
    for (const auto& course : courses()) {
        for (const auto& topic : topics(course["CourseID"])) {
            pugi::xml_document document = playXml(course["CourseID"], topic["TopicID"]);
            pugi::xml_node root = document.document_element();
            EXPECT_TRUE(root.attribute("status").empty() || root.attribute("status").as_int() == 0);
            double seconds = 0;
            int movies = 0;
            for (pugi::xml_node child : root.children()) {
                // Gathered before the branch because both kinds of node may carry exams, and the
                // shared loop further down walks them again.
                std::vector<pugi::xml_node> exams(child.children("exam").begin(),
                                                  child.children("exam").end());
                if (std::string(child.name()) == "interval") {
                    ++intervals;
                    EXPECT_FALSE(exams.empty());
                    // An interval must stand directly before a movie. For a last child
                    // next_sibling gives an empty node with an empty name, so a trailing interval
                    // fails too.
                    EXPECT_EQ(std::string(child.next_sibling().name()), "movie");
                } else {
                    ASSERT_EQ(std::string(child.name()), "movie");
                    ++movies;
                    EXPECT_FALSE(std::string(child.attribute("id").value()).empty());
                    EXPECT_FALSE(std::string(child.attribute("name").value()).empty());
                    double duration = child.attribute("duration").as_double();
                    EXPECT_GE(duration, 10);
                    EXPECT_LE(duration, 40);
                    seconds += duration;
                    for (const char* quality : {"url1", "url2", "url3"}) {
                        std::string url = child.attribute(quality).value();
                        EXPECT_TRUE(isMediaUrl(url, ".mp4")) << url;
                        // A downloaded video is stored under the last part of its address.
                        EXPECT_TRUE(fileNames.insert(url.substr(url.rfind('/') + 1)).second) << url;
                    }
                    // Its captions lie beside the videos the seed made.
                    EXPECT_TRUE(isMediaUrl(child.attribute("captions").value(), ".vtt"))
                        << child.attribute("captions").value();
                    for (pugi::xml_node exam : exams) {
                        EXPECT_GE(exam.attribute("time").as_llong(), 0);
                        // Exam times are in milliseconds and durations in seconds: in a 20 second
                        // movie an exam may come at 20000 at the latest.
                        EXPECT_LE(exam.attribute("time").as_double(), duration * 1000);
                    }
                }
                for (pugi::xml_node exam : exams) {
                    ++examples;
                    // The id list is sent as a single number here; several ids go as one text
                    // separated by commas.
                    auto sample = server->call("Course/GetSampleQuestion",
                                               {{"ExerciseIDList", exam.attribute("id").as_llong()}});
                    ASSERT_EQ(sample["State"], 1);
                    ASSERT_EQ(sample["Data"]["ExerciseDetailList"].size(), 1u);
                    const auto& detail = sample["Data"]["ExerciseDetailList"][0];
                    std::int64_t pages = detail["ImageCount"];
                    EXPECT_GE(pages, 1);
                    EXPECT_LE(pages, 3);
                    pageCounts.insert(pages);
                    // One demo example is served without a picture address, on purpose.
                    if (detail["ExerciseContentsImageURL"] == "") {
                        ++withoutPicture;
                        EXPECT_EQ(topic["TopicName"], "第二单元 认识图形$第3课 认识长方形和正方形");
                        continue;
                    }
                    EXPECT_TRUE(isMediaUrl(detail["ExerciseContentsImageURL"], "/q.png"));
                }
            }
            // Durations may have fractions, so only their sum is rounded: 12.4 and 20.3 give 32.7,
            // which must match a total of 33.
            EXPECT_EQ(std::llround(seconds), topic["TopicTotalTime"].get<std::int64_t>());
            // A topic has no movies exactly when its total time is 0.
            EXPECT_EQ(movies == 0, topic["TopicTotalTime"] == 0);
        }
    }
    EXPECT_GT(intervals, 0);
    EXPECT_GT(examples, 20);
    // The example without a picture must be met exactly once in the walk, so no second exam may
    // refer to it.
    EXPECT_EQ(withoutPicture, 1);
    EXPECT_EQ(pageCounts, (std::set<std::int64_t>{1, 2, 3}));
    auto missing = server->call("Course/GetVideoPlayXml", {{"CourseID", 1}, {"TopicID", 999999}});
    EXPECT_EQ(missing["State"], 0);
}

TEST_F(CourseMethodsTest, ExamplePagesAreMadeUnderTheNamesTheApplicationDerives) {
    std::set<std::string> pictures;
    for (const auto& picture : server->media().recorded.pictures) {
        // generic_string uses forward slashes on every platform, as the addresses compared with
        // these paths do.
        pictures.insert(picture.output.generic_string());
    }
    auto sample =
        server->call("Course/GetSampleQuestion", {{"ExerciseIDList", "1,2,3,4,5,6,7,8,9,10,11,12,13,14"}});
    int checked = 0;
    for (const auto& detail : sample["Data"]["ExerciseDetailList"]) {
        std::string url = detail["ExerciseContentsImageURL"];
        // Skips the 7 characters of "/media/", then cuts after the last slash:
        // ".../media/a/b/q.png" becomes "a/b/". The ids asked for must therefore be examples that
        // have a picture address.
        std::string folder = url.substr(url.find("/media/") + 7);
        folder = folder.substr(0, folder.rfind('/') + 1);
        for (int page = 1; page <= detail["ImageCount"].get<int>(); ++page) {
            EXPECT_TRUE(pictures.count(folder + seed::Seeder::pageName(page))) << folder << page;
            ++checked;
        }
    }
    // Fourteen ids with one page each would give 14 checks, so more than 14 shows that pages
    // beyond the first were looked up too.
    EXPECT_GT(checked, 14);
    EXPECT_EQ(seed::Seeder::pageName(2), "q (2).png");
    EXPECT_EQ(seed::Seeder::pageName(3), "q (3).png");
    EXPECT_TRUE(
        server->call("Course/GetSampleQuestion", {{"ExerciseIDList", 999999}})["Data"]["ExerciseDetailList"]
            .empty());
}

TEST_F(CourseMethodsTest, ChallengeQuestionsComeWithTheirPicturesAndOptions) {
    std::map<std::string, int> kinds;
    int singleChoice = 0;
    int other = 0;
    std::size_t largest = 0;
    for (const auto& course : courses()) {
        for (const auto& topic : topics(course["CourseID"])) {
            auto answer = server->call(
                "Course/GetClassChallengeQuestion",
                {{"CourseID", course["CourseID"]}, {"TopicID", topic["TopicID"]}, {"ReturnCount", 5}});
            ASSERT_EQ(answer["State"], 1);
            const ordered_json& list = answer["Data"]["ExerciseDetailList"];
            ASSERT_TRUE(list.is_array());
            EXPECT_LE(list.size(), 5u);
            largest = std::max(largest, list.size());
            // Questions exist exactly where there is video: a topic still being made gives an
            // empty list, not a refusal.
            EXPECT_EQ(list.empty(), topic["TopicTotalTime"] == 0);
            for (const auto& exercise : list) {
                EXPECT_TRUE(exercise["ExerciseID"].is_number_integer());
                kinds[exercise["ExerciseTypeText"]]++;
                EXPECT_TRUE(exercise["DiffcuLevelText"].is_string());
                EXPECT_TRUE(isMediaUrl(exercise["ExerciseContentsImageURL"], ".png"));
                EXPECT_TRUE(isMediaUrl(exercise["ExerciseResultImageURL"], ".png"));
                EXPECT_TRUE(isMediaUrl(exercise["ExerciseAnalysisImageURL"], ".png"));
                // Counts the options marked as answers. Exactly one makes the question single
                // choice; none or several, such as two right options, count as other.
                int right = 0;
                for (const auto& option : exercise["ExerciseOptions"]) {
                    EXPECT_TRUE(option["OptionContent"].is_string());
                    ASSERT_TRUE(option["IsAnswer"].is_boolean());
                    right += option["IsAnswer"].get<bool>();
                }
                (right == 1 ? singleChoice : other)++;
            }
        }
    }
    EXPECT_EQ(largest, 5u) << "a topic with more questions than asked for gives five";
    EXPECT_GT(singleChoice, 20);
    EXPECT_GT(other, 20);
    EXPECT_GE(kinds.size(), 4u);
    // Both ids are well-formed, so the mismatched pair is refused with State 0 rather than State
    // 2.
    EXPECT_EQ(server->call("Course/GetClassChallengeQuestion",
                           {{"CourseID", 2}, {"TopicID", 1}, {"ReturnCount", 5}})["State"],
              0)
        << "topic 1 belongs to course 1";
}

}  // namespace
}  // namespace server::testing
