// The copy button of a topic row: the task's state, and creating, stopping and deleting
// the topic's download from it, against a lesson server on 127.0.0.1.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "pages/download/loadTask/DownloadBed.h"
#include "pages/theater/chapter/ChapterBed.h"
#include "pages/theater/chapter/table/copy/Copy.h"
#include "support/Mp4Bytes.h"

namespace {

using chapter_test::ChapterBed;
using chapter_test::Json;
using chapter_test::topic;
using pages::download::loadTask::LoadingTask;
using pages::download::loadTask::Video;
using pages::theater::chapter::table::copy::Copy;
using Strings = std::vector<std::string>;

// Each test gets its own bed with one topic whose play XML lists four movies: two with the same
// address, one with another and one with none.
class CopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The part before the $ becomes the folder in row 0 and the part after it the lesson in
        // row 1, which is why copy() reads row 1.
        bed.setTopics(Json::array({topic(11, "第一单元$第一课")}));
        bed.serveVideo("a.mp4", 30000);
        bed.serveVideo("b.mp4", 20000);
        bed.setPlayXml(11, "<topic status=\"0\"><movie id=\"a\" url3=\"" + bed.videoURL("a.mp4") +
                               "\"/><movie id=\"n\" url3=\"\"/><movie id=\"b\" url3=\"" +
                               bed.videoURL("b.mp4") + "\"/><movie id=\"a2\" url3=\"" +
                               bed.videoURL("a.mp4") + "\"/></topic>");
    }
    // Looked up anew on each call, because open() rebuilds the rows and an older pointer would
    // dangle. The button is reached as the parent of its "ratio" label.
    Copy* copy() const {
        auto* row = bed.row(1);
        return row ? dynamic_cast<Copy*>(row->findChildDeeply("ratio")->parentElement()) : nullptr;
    }
    // State 1 shows without a task or with one that is not running, 2 and 3 while it waits or
    // loads, 4 once it is loaded and 5 after an error.
    int picture() const {
        return dynamic_cast<orvex::ui::elements::picture::Picture*>(copy()->findChild("background"))
            ->currentState();
    }
    std::string ratio() const {
        return dynamic_cast<orvex::ui::elements::label::Label*>(copy()->findChild("ratio"))->getText();
    }
    std::uint32_t ratioColor() const {
        return dynamic_cast<orvex::ui::elements::label::Label*>(copy()->findChild("ratio"))->getColor();
    }
    void click() {
        bed.clickOn(copy()->findChild("background"));
        // Waits for the play XML that a first click asks for. The task exists afterwards, but its
        // videos may still be loading.
        ASSERT_TRUE(bed.settle());
    }

    ChapterBed bed;
};

TEST_F(CopyTest, ClickCreatesTheTaskDownloadsItAndClickAgainDeletesIt) {
    bed.open();
    bed.openPanel();
    ASSERT_NE(copy(), nullptr);
    EXPECT_EQ(copy()->courseID(), ChapterBed::COURSE);
    EXPECT_EQ(copy()->topicID(), 11);
    EXPECT_EQ(picture(), 1);
    EXPECT_EQ(ratio(), "00.0");
    EXPECT_EQ(ratioColor(), Copy::GREY);

    click();
    // The body is parsed and written out again by the bed; the ordered JSON type keeps the key
    // order, so an exact text can be compared.
    EXPECT_EQ(bed.requests("GetVideoPlayXml"), Strings{R"({"CourseID":5,"TopicID":11})"});
    auto task = bed.director.findTask(ChapterBed::COURSE, 11);
    ASSERT_NE(task, nullptr);
    // The course name from the course detail, a $ and the topic's full name.
    EXPECT_EQ(task->path(), "数学$第一单元$第一课");
    EXPECT_EQ(task->picture(), "http://pictures/c5.png");
    // Movie n drops out for its empty address and a2 because it repeats a's, which leaves a and b,
    // so index 1 is b.
    ASSERT_EQ(task->videos().size(), 2u) << "one video per address; no address, no video";
    EXPECT_EQ(task->videos()[1]->URL(), bed.videoURL("b.mp4"));
    // The file name carries course 5 and topic 11.
    EXPECT_TRUE(std::filesystem::exists(bed.storage.path() / "director" / "task-5-11.xml"));
    EXPECT_EQ(bed.table()->numberObjects(), 2) << "the row did not unfold";

    ASSERT_TRUE(bed.runUntil([&] { return task->status() == LoadingTask::LOADED; }));
    EXPECT_EQ(picture(), 4);
    EXPECT_EQ(ratio(), "");
    EXPECT_EQ(download_test::videoBytes("b.mp4", 20000), [&] {
        std::ifstream in(bed.storage.path() / "videos" / "b.mp4", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());

    // On a loaded task the click deletes the task and its file but leaves the videos on disk.
    click();
    EXPECT_EQ(bed.director.findTask(ChapterBed::COURSE, 11), nullptr);
    EXPECT_EQ(copy()->task(), nullptr);
    EXPECT_EQ(picture(), 1);
    EXPECT_EQ(ratio(), "00.0");
    EXPECT_EQ(ratioColor(), Copy::GREY);
    EXPECT_FALSE(std::filesystem::exists(bed.storage.path() / "director" / "task-5-11.xml"));
    EXPECT_TRUE(std::filesystem::exists(bed.storage.path() / "videos" / "a.mp4")) << "the videos stay";

    // A new task from the kept XML, without asking again; every video downloads again.
    click();
    EXPECT_EQ(bed.requests("GetVideoPlayXml").size(), 1u);
    auto again = bed.director.findTask(ChapterBed::COURSE, 11);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, task);
    ASSERT_TRUE(bed.runUntil([&] { return again->status() == LoadingTask::LOADED; }));
}

TEST_F(CopyTest, ARefusedPlayXmlShowsTheServersMessageAndMakesNoTask) {
    // The message differs per state, so a popup left from the first round could not satisfy the
    // second.
    for (const int state : {0, 3}) {
        const std::string message = "本课暂不提供下载 " + std::to_string(state);
        bed.refusePlayXml(11, state, message);
        bed.open();
        bed.openPanel();
        click();
        EXPECT_EQ(bed.popupText(), message) << "State " << state;
        EXPECT_EQ(bed.director.findTask(ChapterBed::COURSE, 11), nullptr);
        EXPECT_EQ(copy()->task(), nullptr);
        EXPECT_EQ(picture(), 1);
        EXPECT_EQ(ratio(), "00.0");
    }
    EXPECT_EQ(bed.requests("GetVideoPlayXml").size(), 2u) << "a refusal is not kept";
}

TEST_F(CopyTest, SecondClickStopsTheNewTask) {
    bed.open();
    bed.openPanel();
    click();
    auto task = bed.director.findTask(ChapterBed::COURSE, 11);
    ASSERT_NE(task, nullptr);
    // settle() has already run a few frames, so the task may be in either state by now.
    ASSERT_TRUE(task->status() == LoadingTask::LOADING || task->status() == LoadingTask::WAIT);
    EXPECT_TRUE(picture() == 2 || picture() == 3);
    // Clicks without settle(), so the checks below see what the click itself did, before another
    // frame runs.
    bed.clickOn(copy()->findChild("background"));
    EXPECT_EQ(task->status(), LoadingTask::READY);
    EXPECT_EQ(picture(), 1);
    EXPECT_TRUE(bed.loader.isIdle());
}

TEST_F(CopyTest, ExistingTaskShowsAtOnceAndAFailedOneStartsAgain) {
    // The task exists before the page does, with one of its two videos loaded, hence the 50.0
    // below.
    auto task = bed.director.createTask(ChapterBed::COURSE, 11, "数学$第一单元$第一课", "");
    task->addVideo(bed.videoURL("a.mp4"), Video::LOADED);
    task->addVideo(bed.videoURL("missing.mp4"), Video::READY);
    // Puts the file on disk that the task already records as loaded.
    bed.storage.write("videos/a.mp4", test::mp4Bytes("downloaded before", 100));
    bed.open();
    bed.openPanel();
    ASSERT_EQ(copy()->task(), task);
    EXPECT_EQ(task->target(), copy());
    EXPECT_EQ(picture(), 1);
    EXPECT_EQ(ratio(), "50.0");
    EXPECT_EQ(ratioColor(), Copy::WHITE);

    click();
    // Tried again after each wait, then failed: the error picture.
    for (const platform::Millis wait : pages::download::loadTask::FileLoader::RETRY_DELAYS_MS) {
        // Between two tries the task waits and the loader has nothing to do. Only then does
        // advancing the virtual clock by the delay set off the next try.
        ASSERT_TRUE(bed.runUntil([&] { return task->status() == LoadingTask::WAIT && bed.loader.isIdle(); }));
        EXPECT_EQ(picture(), 2);
        bed.loop.advance(wait);
    }
    // The try after the last delay is the final one, so n delays make n + 1 tries.
    ASSERT_TRUE(bed.runUntil([&] { return task->status() == LoadingTask::ERROR; }));
    EXPECT_EQ(picture(), 5);
    // The failed video adds nothing and the loaded one still counts.
    EXPECT_EQ(ratio(), "50.0");

    // From here on the address answers, so the same task can finish after another click.
    bed.serveVideo("missing.mp4", 100);
    click();
    ASSERT_TRUE(bed.runUntil([&] { return task->status() == LoadingTask::LOADED; }));
    EXPECT_EQ(picture(), 4);

    // The row goes (the list is rebuilt): the task forgets its view, the download is unaffected.
    bed.open();
    EXPECT_NE(task->target(), nullptr) << "the new row's button is its view";
    EXPECT_EQ(picture(), 4);
}

}  // namespace
