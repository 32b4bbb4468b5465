// The director announces on itself that its list of tasks changed: a task created,
// deleted, or finished downloading.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/LoadEventType.h"
#include "orvex/events/OVEvent.h"
#include "pages/download/loadTask/DownloadBed.h"

namespace {

using download_test::DownloadBed;
using pages::download::loadTask::LoadingTask;
using pages::download::loadTask::Video;

// The event carries the length of the list after the change: 1 and 2 for the two creations, then 1
// after the deletion. A finished download leaves the length alone, so its event repeats 1.
TEST(DirectorEvents, CreatedDeletedAndFinishedTasksAreAnnouncedWithTheirNumber) {
    DownloadBed bed;
    bed.serve("/v/a.mp4", 3000);
    bed.start();
    std::vector<std::string> heard;
    bed.director.addEventListener(events::LoadEventType::TASKS_CHANGED, [&](platform::display::Event& event) {
        auto* ov = dynamic_cast<orvex::events::OVEvent*>(&event);
        ASSERT_NE(ov, nullptr);
        EXPECT_FALSE(ov->bubbles());
        heard.push_back(ov->dataA.toText());
    });

    auto kept = bed.director.createTask(1, 1, "C$1", "");
    auto gone = bed.director.createTask(1, 2, "C$2", "");
    EXPECT_EQ(heard, (std::vector<std::string>{"1", "2"}));
    bed.director.deleteTask(gone);
    EXPECT_EQ(heard.back(), "1");

    kept->addVideo(bed.url("/v/a.mp4"), Video::READY);
    kept->load();
    // Counted after load(), so that anything announced while starting is left out and the
    // difference of one belongs to the completion alone.
    const std::size_t before = heard.size();
    ASSERT_TRUE(bed.runUntil([&] { return kept->status() == LoadingTask::LOADED; }));
    EXPECT_EQ(heard.size(), before + 1) << "announced once, when the task is complete";
    EXPECT_EQ(heard.back(), "1");
}

}  // namespace
