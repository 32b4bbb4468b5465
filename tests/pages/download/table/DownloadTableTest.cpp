// The download list: its cards, selecting, starting, stopping and deleting tasks together,
// the cards' copy buttons and the filters.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvex/ui/elements/label/Label.h"
#include "orvex/ui/elements/picture/Picture.h"
#include "pages/download/loadTask/Video.h"
#include "pages/download/page/PageBed.h"

namespace {

using download_page_test::PageBed;
using pages::download::loadTask::LoadingTask;
using pages::download::loadTask::Video;
using pages::download::table::Card;
using pages::download::table::Copy;
using Ids = std::vector<int>;

// Tasks go into the bed's director before the page is opened; clicks on its buttons and cards are
// then checked against the tasks, the cards and the files on disk. Cards are addressed by their
// row from the top, so tasks[i] and card i belong together until a deletion or a filter changes
// the list. Statuses change within the click itself, while downloads and a list with fewer cards
// need the loop to run, through runUntil or frames.
class DownloadTableTest : public ::testing::Test {
protected:
    // The states follow the task's status: 1 ready, 2 waiting, 3 loading, 4 loaded. Card i must
    // have been created, as the result of the lookup is used unchecked.
    int picture(int i) const {
        return dynamic_cast<orvex::ui::elements::picture::Picture*>(bed.copy(i)->findChild("background"))
            ->currentState();
    }
    // Null if the child is not a label; the callers use it directly, so card i has to exist.
    orvex::ui::elements::label::Label* ratio(int i) const {
        return dynamic_cast<orvex::ui::elements::label::Label*>(bed.copy(i)->findChild("ratio"));
    }
    // Five tasks of one video each, topics 1 to 5.
    std::vector<std::shared_ptr<LoadingTask>> five() {
        std::vector<std::shared_ptr<LoadingTask>> tasks;
        for (int topic = 1; topic <= 5; ++topic) {
            const std::string number = std::to_string(topic);
            std::string name = "t";
            name += number;
            name += ".mp4";
            std::string path = "课程$课时";
            path += number;
            // Served before the task can ask for it, since a name that is not served answers 404.
            bed.serveVideo(name, 40000);
            tasks.push_back(bed.addTask(7, topic, path, {}, {name}));
        }
        return tasks;
    }
    PageBed bed;
};

TEST_F(DownloadTableTest, OneCardPerTaskOnePerRowWithCourseAndTopic) {
    bed.addTask(7, 1, "数学$第一章$第一节");
    bed.addTask(7, 2, "语文");
    // The path is split at each "$": the first part is the course, the others are joined with " /
    // ". Empty parts are kept, so this one has the parts "", "第二课" and "" after the course and
    // shows " / 第二课 / ".
    bed.addTask(8, 3, "英语$$第二课$");
    bed.open();
    ASSERT_EQ(bed.table()->numberObjects(), 3);
    EXPECT_EQ(bed.listed(), (Ids{1, 2, 3}));
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(bed.card(i), nullptr) << i;
        // Rows are 120 high, so the third card lies at 240. The table's own figure and the
        // element's position are both checked, as they could drift apart.
        EXPECT_EQ(bed.cardY(i), 120.0 * i);
        EXPECT_EQ(bed.card(i)->y(), 120.0 * i);
    }
    EXPECT_EQ(bed.label(0, "course"), "数学");
    EXPECT_EQ(bed.label(0, "topic"), "第一章 / 第一节");
    EXPECT_EQ(bed.label(1, "course"), "语文") << "a path without $";
    EXPECT_EQ(bed.label(1, "topic"), "");
    EXPECT_EQ(bed.label(2, "topic"), " / 第二课 / ");
    // The picture keeps its placeholder without an address.
    auto* cover = dynamic_cast<orvex::ui::elements::picture::Picture*>(bed.card(0)->findChild("picture"));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->currentState(), 1);
    EXPECT_GT(cover->width(), 0);
}

TEST_F(DownloadTableTest, SelectAllUntickOneThenStartStartsTheOthersBottomFirst) {
    auto tasks = five();
    bed.open();
    bed.clickOn(bed.button("select_all_task"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(tasks[i]->selected()) << i;
        EXPECT_TRUE(bed.ticked(i)) << i;
    }
    bed.clickOn(bed.card(1)->findChild("pin"));
    EXPECT_FALSE(tasks[1]->selected());
    EXPECT_FALSE(bed.ticked(1));

    bed.clickOn(bed.button("start_tasks"));
    // The lowest card's video downloads; the others wait in the order from the bottom.
    EXPECT_EQ(tasks[4]->status(), LoadingTask::LOADING);
    // Starting goes from the bottom row up: task 4 gets the loader, then 3, 2 and 0 queue behind
    // it. Task 1 was unticked and is left out.
    for (int i : {0, 2, 3}) EXPECT_EQ(tasks[i]->status(), LoadingTask::WAIT) << i;
    EXPECT_EQ(tasks[1]->status(), LoadingTask::READY);
    EXPECT_EQ(picture(4), 3);
    EXPECT_EQ(picture(1), 1);

    std::vector<int> finished;
    // Looks at the statuses again and again while the loop runs and notes each task once, when it
    // is first seen loaded. Two that finish between two looks are noted bottom first.
    ASSERT_TRUE(bed.runUntil([&] {
        for (int i : {4, 3, 2, 0})
            if (tasks[i]->status() == LoadingTask::LOADED &&
                std::find(finished.begin(), finished.end(), i) == finished.end())
                finished.push_back(i);
        return finished.size() == 4;
    }));
    EXPECT_EQ(finished, (std::vector<int>{4, 3, 2, 0}));
    EXPECT_EQ(tasks[1]->status(), LoadingTask::READY);
    EXPECT_EQ(ratio(4)->getText(), "") << "a complete task empties its ratio";
    EXPECT_EQ(picture(4), 4);

    // Unticking everything unselects every task.
    bed.clickOn(bed.button("select_all_task"));
    // Task 1 was unticked by hand before, so the second click must clear the rest and not turn the
    // odd one on.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(tasks[i]->selected()) << i;
        EXPECT_FALSE(bed.ticked(i)) << i;
    }
}

TEST_F(DownloadTableTest, StopTakesTheSelectedTasksOutOfTheLoader) {
    auto tasks = five();
    bed.open();
    bed.clickOn(bed.card(0)->findChild("pin"));
    bed.clickOn(bed.card(2)->findChild("pin"));
    bed.clickOn(bed.button("start_tasks"));
    // Card 2 lies below card 0 and is started first, so it downloads while card 0 waits.
    EXPECT_EQ(tasks[2]->status(), LoadingTask::LOADING);
    EXPECT_EQ(tasks[0]->status(), LoadingTask::WAIT);
    // Queued third, behind tasks 2 and 0.
    tasks[3]->load();  // not selected: goes on
    bed.clickOn(bed.button("stop_tasks"));
    EXPECT_EQ(tasks[0]->status(), LoadingTask::READY);
    EXPECT_EQ(tasks[2]->status(), LoadingTask::READY);
    EXPECT_EQ(picture(0), 1);
    EXPECT_EQ(picture(2), 1);
    // With both tasks ahead of it taken out, this one gets the loader within the same click; no
    // frame has run in between.
    EXPECT_EQ(tasks[3]->status(), LoadingTask::LOADING);
}

TEST_F(DownloadTableTest, DeletingTwoOfFiveLeavesThreeStackedWithoutGaps) {
    auto tasks = five();
    bed.open();
    bed.clickOn(bed.card(1)->findChild("pin"));
    bed.clickOn(bed.card(3)->findChild("pin"));
    bed.clickOn(bed.button("delete_tasks"));
    // The list is laid out again in the frames after the click, so the rows are read once these
    // have run.
    bed.frames(3);
    EXPECT_EQ(bed.listed(), (Ids{1, 3, 5}));
    ASSERT_EQ(bed.director.tasks().size(), 3u);
    EXPECT_EQ(bed.director.findTask(7, 2), nullptr);
    EXPECT_EQ(bed.director.findTask(7, 4), nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(bed.card(i), nullptr);
        // Topics 1, 3 and 5 move up to 0, 120 and 240.
        EXPECT_EQ(bed.card(i)->y(), 120.0 * i) << i;
        EXPECT_FALSE(bed.ticked(i));
    }
    // Row 2 showed topic 3 before; its card must now show the task that moved there.
    EXPECT_EQ(bed.label(2, "topic"), "课时5");
}

TEST_F(DownloadTableTest, TheCopyButtonOfALoadedTaskDeletesTaskAndCardButNotItsFiles) {
    bed.addTask(7, 1, "课程$一");
    auto loaded = bed.addTask(7, 2, "课程$二");
    // A complete task made without a download: status, saved task file and video file are all set
    // by hand. Without the video file, opening the page would turn the task back to ready, and the
    // click would start it instead of deleting it.
    loaded->addVideo(bed.videoURL("done.mp4"), Video::LOADED);
    loaded->checkLoaded();
    ASSERT_TRUE(loaded->saveToFile());
    bed.storage.write("videos/done.mp4", download_test::videoBytes("done", 100));
    bed.addTask(7, 3, "课程$三");
    bed.open();
    EXPECT_EQ(picture(1), 4);
    EXPECT_EQ(ratio(1)->getText(), "");

    bed.clickOn(bed.copy(1)->findChild("background"));
    bed.frames(3);
    EXPECT_EQ(bed.director.findTask(7, 2), nullptr);
    EXPECT_EQ(bed.listed(), (Ids{1, 3}));
    EXPECT_EQ(bed.card(1)->y(), 120.0);
    EXPECT_EQ(bed.label(1, "topic"), "三");
    EXPECT_TRUE(std::filesystem::exists(bed.storage.path() / "videos" / "done.mp4"));
    // The test's own pointer keeps the task alive after the director has dropped it, so it can
    // still be asked for its path.
    EXPECT_FALSE(std::filesystem::exists(loaded->file()));
}

TEST_F(DownloadTableTest, ALoadedTaskWhoseFileIsGoneShowsReadyAndItsButtonStartsIt) {
    bed.serveVideo("gone.mp4", 3000);
    auto task = bed.addTask(7, 1, "课程$一");
    task->addVideo(bed.videoURL("gone.mp4"), Video::LOADED);
    task->checkLoaded();
    // Still loaded although no file was written: the file is missed when the page opens and the
    // card attaches to the task.
    ASSERT_EQ(task->status(), LoadingTask::LOADED);
    bed.open();
    EXPECT_EQ(picture(0), 1);
    EXPECT_EQ(ratio(0)->getText(), "00.0");
    EXPECT_EQ(ratio(0)->getColor(), Copy::GREY);
    EXPECT_EQ(task->status(), LoadingTask::READY);

    bed.clickOn(bed.copy(0)->findChild("background"));
    // On a complete task the same button deletes, so the status has to be corrected before the
    // click for the missing video to be fetched again.
    EXPECT_EQ(bed.director.tasks().size(), 1u) << "started, not deleted";
    ASSERT_TRUE(bed.runUntil([&] { return task->status() == LoadingTask::LOADED; }));
    EXPECT_EQ(picture(0), 4);
    EXPECT_TRUE(std::filesystem::exists(bed.storage.path() / "videos" / "gone.mp4"));
}

TEST_F(DownloadTableTest, TheCopyButtonTogglesAndShowsTheRatioInItsColours) {
    bed.serveVideo("a.mp4", 30000);
    auto task = bed.addTask(7, 1, "课程$一", {}, {"a.mp4", "b.mp4"});
    bed.open();
    EXPECT_EQ(picture(0), 1);
    EXPECT_EQ(ratio(0)->getText(), "00.0");
    EXPECT_EQ(ratio(0)->getColor(), Copy::GREY);

    // The task's own reports, as its videos send them.
    task->videos()[0]->changeToLoading(0.5);
    EXPECT_EQ(picture(0), 3);
    // Half of one video out of two: 0.5 / 2 is 25.0 percent.
    EXPECT_EQ(ratio(0)->getText(), "25.0");
    EXPECT_EQ(ratio(0)->getColor(), Copy::WHITE);
    task->videos()[0]->changeToReady();
    EXPECT_EQ(ratio(0)->getText(), "00.0");
    EXPECT_EQ(ratio(0)->getColor(), Copy::GREY);

    bed.clickOn(bed.copy(0)->findChild("background"));
    // The first video downloads, the second waits behind it: the task told last.
    EXPECT_EQ(task->status(), LoadingTask::WAIT);
    EXPECT_EQ(picture(0), 2);
    EXPECT_FALSE(bed.loader.isIdle());
    bed.clickOn(bed.copy(0)->findChild("background"));
    EXPECT_EQ(task->status(), LoadingTask::READY);
    // A click on a waiting task stops it. Both its videos must leave the loader, the one
    // downloading and the one in the queue.
    EXPECT_TRUE(bed.loader.isIdle());
    EXPECT_EQ(bed.director.tasks().size(), 1u) << "only a complete task is deleted";

    // The view goes with the page; the task does not.
    bed.built->removeFromStage();
    bed.built = nullptr;
    bed.frames(2);
    // The task outlives its view, so a pointer kept here would send later reports to a view that
    // is gone.
    EXPECT_EQ(task->target(), nullptr);
}

TEST_F(DownloadTableTest, FiltersByTheCourseTheTaskWasMadeFrom) {
    // Saved by an earlier run and read at start-up: no version, grade 0, subject 0.
    bed.storage.write(
        "director/task-9-3.xml",
        R"(<task courseid="9" topicid="3" path="课程$三" picture="" time="1"><ignore/></task>)");
    bool read = false;
    bed.director.loadTasks([&] { read = true; });
    // The saved tasks are read while the loop runs. Waiting here puts topic 3 into the director
    // before the others are added, which is why it is listed first.
    ASSERT_TRUE(bed.runUntil([&] { return read; }));
    bed.addTask(7, 1, "课程$一", {std::string("人教版"), 3, 2});
    bed.addTask(8, 2, "课程$二", {std::string("苏教版"), 8, 4});
    bed.addTask(7, 4, "课程$四", {std::string("人教版"), 3, 2});
    bed.open();
    EXPECT_EQ(bed.listed(), (Ids{3, 1, 2, 4}));

    // Each chooser keeps its choice while another changes, so the steps build on each other. After
    // grade 3, subject 4 leaves nothing, because the one task of subject 4 has grade 8. An index
    // of "0" lifts that chooser's filter, and so does "x", which is not a number. An unknown
    // chooser changes nothing. The task read from disk has no course details and shows only while
    // no filter is set.
    const struct {
        const char* chooser;
        const char* index;
        Ids shown;
    } steps[] = {
        {"gradeDropTable", "3", {1, 4}},         {"subjectDropTable", "4", {}},
        {"subjectDropTable", "0", {1, 4}},       {"gradeDropTable", "0", {3, 1, 2, 4}},
        {"versionDropTable", "苏教版", {2}},     {"versionDropTable", "0", {3, 1, 2, 4}},
        {"subjectDropTable", "2", {1, 4}},       {"otherDropTable", "9", {1, 4}},
        {"subjectDropTable", "x", {3, 1, 2, 4}},
    };
    for (const auto& step : steps) {
        bed.choose(step.chooser, step.index);
        EXPECT_EQ(bed.listed(), step.shown) << step.chooser << " " << step.index;
        for (int i = 0; i < int(step.shown.size()); ++i) EXPECT_EQ(bed.cardY(i), 120.0 * i);
    }
}

TEST_F(DownloadTableTest, CardsCreatedLaterShowTheirSelection) {
    for (int topic = 1; topic <= 20; ++topic) bed.addTask(7, topic, "课程$" + std::to_string(topic));
    bed.open();
    // Its row would start at 19 * 120 = 2280, on a stage 900 high, so no card has been built for
    // it.
    EXPECT_EQ(bed.card(19), nullptr) << "far below the view";
    bed.clickOn(bed.button("select_all_task"));
    // Selecting reaches the tasks themselves, including those whose cards do not exist yet.
    for (const auto& task : bed.director.tasks()) EXPECT_TRUE(task->selected());
    bed.choose("gradeDropTable", "0");  // the cards are built again
    ASSERT_NE(bed.card(0), nullptr);
    // The card is new, so its tick must have been taken from the task's selection and not from the
    // card that was clicked.
    EXPECT_TRUE(bed.ticked(0));
}

}  // namespace
