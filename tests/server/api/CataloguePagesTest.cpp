// The kept catalogue pages: written once, shared by every guest, given up when a course changes
// (also through another connection to the database, as another server process makes), kept through
// the pupils' own activity, and filled with each pupil's own figures.
#include <gtest/gtest.h>

#include <functional>

#include "api/Answers.h"
#include "api/CataloguePages.h"
#include "api/Envelope.h"
#include "server/TestServer.h"
#include "store/StoreLocation.h"

namespace server::testing {
namespace {

class CataloguePagesTest : public ::testing::Test {
protected:
    CataloguePagesTest()
        : store(server.app().store()),
          urls(server.url()),
          pages(store, urls),
          // Another connection to the same database, as a second server process (or the seed) has.
          other(store::StoreLocation(server.database(), server.data() / "orbilo.db").open()) {}

    struct Answer {
        std::shared_ptr<const std::string> kept;
        std::string written;
        const std::string& text() const { return kept ? *kept : written; }
    };
    Answer answer(std::optional<std::int64_t> user, int number = 1, int size = 1000) {
        Answer result;
        result.written = api::Envelope::SUCCESS_HEAD;
        api::MethodAnswer answer(result.written);
        api::Paging paging;
        paging.number = number;
        paging.size = size;
        pages.answer(paging, user, answer);
        result.kept = answer.kept();
        result.written += api::Envelope::SUCCESS_TAIL;
        return result;
    }
    // The page as the store reads it for that pupil in one query, written without anything kept.
    std::string direct(std::optional<std::int64_t> user) {
        std::string text(api::Envelope::SUCCESS_HEAD);
        json::JsonWriter out(text);
        out.beginObject().key("MyCourseList").beginArray();
        for (const store::CourseRecord& course : store.courses(user, 0, 1000)) {
            api::Answers::course(out, course, urls);
        }
        out.endArray()
            .field("TotalCount", store.courseCount())
            .field("PageNumber", 1)
            .field("PageSize", 1000);
        out.endObject();
        return text + std::string(api::Envelope::SUCCESS_TAIL);
    }

    TestServer server;
    store::Store& store;
    api::PublicUrls urls;
    api::CataloguePages pages;
    std::unique_ptr<store::Store> other;
};

TEST_F(CataloguePagesTest, AGuestsPageIsKeptUntilACourseChangesInAnyConnection) {
    Answer first = answer(std::nullopt);
    ASSERT_TRUE(first.kept);
    EXPECT_EQ(first.text(), direct(std::nullopt));
    EXPECT_EQ(answer(std::nullopt).kept, first.kept) << "the same text, not written again";
    EXPECT_NE(answer(std::nullopt, 1, 5).kept, first.kept) << "another page is another text";

    // What pupils do, and what the catalogue does not show, keeps the page.
    std::int64_t pupil = store.userByName(TestServer::PUPIL)->id;
    const std::vector<std::pair<const char*, std::function<void()>>> keeping{
        {"study", [&] { other->putStudy(pupil, 1, 999, 9); }},
        {"setting", [&] { other->putSetting("release.version", "9.9.9"); }},
        {"token",
         [&] {
             other->addToken({"hash", pupil, TestServer::START + 60});
         }},
        {"video files", [&] { other->setVideoFiles(1, "a.mp4", "b.mp4", "c.mp4"); }},
    };
    for (const auto& [what, change] : keeping) {
        change();
        EXPECT_EQ(answer(std::nullopt).kept, first.kept) << what;
    }

    // Every change to what a page shows gives a new page, with the change.
    auto addCourse = [&] {
        store::CourseRecord course;
        course.name = "新课程";
        course.version = course.gradeName = course.subjectName = course.teacher = "x";
        course.position = -1;  // first in the catalogue
        return other->addCourse(course);
    };
    std::int64_t added = 0;
    std::int64_t topic = 0;
    const std::vector<std::pair<const char*, std::function<void()>>> changing{
        {"cover", [&] { other->setCoursePicture(1, "covers/changed.png"); }},
        {"new course", [&] { added = addCourse(); }},
        {"new topic",
         [&] {
             topic = other->addTopic({0, added, "第一课", 0, 0, 0});
         }},
        {"new video",
         [&] {
             other->addVideo({0, topic, "视频", 33, "", "", "", 0});
         }},
    };
    std::shared_ptr<const std::string> before = first.kept;
    for (const auto& [what, change] : changing) {
        change();
        Answer after = answer(std::nullopt);
        EXPECT_NE(after.kept, before) << what;
        EXPECT_EQ(after.text(), direct(std::nullopt)) << what;
        before = after.kept;
    }
    EXPECT_NE(before->find("changed.png"), std::string::npos);
    EXPECT_NE(before->find(R"("CourseName":"新课程","CoursePicture":"","CourseVersion":"x")"),
              std::string::npos);
    EXPECT_NE(before->find(R"("CourseTotalTime":33,)"), std::string::npos);
}

TEST_F(CataloguePagesTest, EachPupilGetsTheirOwnFiguresInTheKeptPage) {
    std::int64_t demo = store.userByName(TestServer::PUPIL)->id;
    std::int64_t idle = server.app().store().addUser({0, "idle", "hash", 0, 0, 0, "", false, 0}).value();
    std::int64_t busy = server.app().store().addUser({0, "busy", "hash", 0, 0, 0, "", false, 0}).value();
    store.putStudy(busy, 1, 3600, 5);

    Answer guest = answer(std::nullopt);
    for (std::int64_t pupil : {demo, busy}) {
        Answer own = answer(pupil);
        EXPECT_FALSE(own.kept) << "written for the pupil";
        EXPECT_EQ(own.text(), direct(pupil));
        EXPECT_NE(own.text(), guest.text());
    }
    EXPECT_NE(answer(demo).text(), answer(busy).text());
    EXPECT_EQ(answer(idle).kept, guest.kept) << "nothing studied: the guest's page itself";

    // The pupil's figures change at once; the page stays the one kept.
    other->putStudy(busy, 1, 7200, 6);
    EXPECT_EQ(answer(busy).text(), direct(busy));
    EXPECT_NE(answer(busy).text().find(R"("CourseStudyedTime":7200,)"), std::string::npos);
    EXPECT_EQ(answer(std::nullopt).kept, guest.kept);
    // A page without any course the pupil studied.
    EXPECT_EQ(answer(busy, 2, 5).text(), answer(std::nullopt, 2, 5).text());
}

TEST_F(CataloguePagesTest, RecordedFiguresAloneAreFilledInToo) {
    std::int64_t pupil = store.addUser({0, "recorded", "hash", 0, 0, 0, "", false, 0}).value();
    Answer guest = answer(std::nullopt);
    // Two days of course 2 in its learning record, one of them a lesson attended.
    other->addStudyDay(pupil, 2, 19786, 75'500);
    other->addStudyDay(pupil, 2, 19787, 59'999);
    Answer own = answer(pupil);
    EXPECT_FALSE(own.kept);
    EXPECT_EQ(own.text(), direct(pupil));
    EXPECT_NE(own.text().find(R"("CourseStudyedTime":135,"PlanTime":)"), std::string::npos);
    EXPECT_NE(own.text().find(R"("WatchTime":1,)"), std::string::npos);
    EXPECT_EQ(answer(std::nullopt).kept, guest.kept);
}

}  // namespace
}  // namespace server::testing
