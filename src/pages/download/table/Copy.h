#pragma once
// The copy button of a download card (template download.Copy): the state of the card's
// task, and its control.
//
//   created ..... it becomes the task's view (attachTarget) and shows its state at once
//   "dlod1" ..... background state status + 1 (Ready, Wait, Loading, Loaded, Error; any
//                 other status leaves it); the ratio label "00.0" grey, "100" empty (its
//                 colour unchanged), any other text white
//   "ms5" ....... (its background) a complete task is deleted by the director and
//                 "dlod2" (bubbling) removes the card; another is toggled (ready: started;
//                 waiting or downloading: stopped; failed: nothing)
//   destroyed ... stops being the task's view; the download goes on
//
// The task is the one of the card it sits in.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "orvex/ui/elements/picture/Picture.h"
#include "pages/download/loadTask/CopyView.h"
#include "pages/download/loadTask/LoadingTask.h"

namespace pages::download::table {

class Copy : public orvex::ui::elements::picture::Picture {
public:
    using LoadingTask = pages::download::loadTask::LoadingTask;

    static constexpr std::string_view BACKGROUND = pages::download::loadTask::CopyView::BACKGROUND;
    static constexpr std::string_view RATIO = pages::download::loadTask::CopyView::RATIO;
    static constexpr std::uint32_t GREY = pages::download::loadTask::CopyView::GREY;
    static constexpr std::uint32_t WHITE = pages::download::loadTask::CopyView::WHITE;

    Copy();

    const std::shared_ptr<LoadingTask>& task() const { return task_; }

    // What "dlod1" shows.
    void showStatus(int status, const std::string& ratio);

private:
    void childrenReady(orvex::events::OVEvent& event);
    void statusUpdated(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void forgetTask(orvex::events::OVEvent& event);

    std::shared_ptr<LoadingTask> task_;
};

}  // namespace pages::download::table
