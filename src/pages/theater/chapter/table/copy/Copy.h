#pragma once
// The copy button of a playable topic row (template "theater.chapter.Copy", attributes
// id, path and picture): the state of the topic's download task, and its control.
//
//   created ..... the task of (the course open in the theater, id), if there is one,
//                 shows itself here (attachTarget); without one: Ready, grey "00.0"
//   "dlod1" ..... background state status + 1 (Ready, Wait, Loading, Loaded, Error); the
//                 ratio label "00.0" grey, "100" empty, any other text white
//   "ms5" ....... (its background) a complete task is deleted; another is toggled (ready
//                 or failed: started, waiting or downloading: stopped); no task: the
//                 topic's video play XML is fetched (once; kept) and the task is made
//                 from its movies' url3 at the root's status, saved, started and shown
//   destroyed ... stops being the task's view; the download goes on
//
// It sends no "btn3", so the row does not fold or unfold under it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pages/download/loadTask/CopyView.h"
#include "pages/download/loadTask/LoadingTask.h"
#include "pages/theater/chapter/table/copy/TopicSourceLoader.h"

namespace pages::download::director {
class Director;
}

namespace pages::theater::chapter::table::copy {

class Copy : public TopicSourceLoader {
public:
    using LoadingTask = pages::download::loadTask::LoadingTask;

    static constexpr std::string_view BACKGROUND = pages::download::loadTask::CopyView::BACKGROUND;
    static constexpr std::string_view RATIO = pages::download::loadTask::CopyView::RATIO;
    static constexpr std::uint32_t GREY = pages::download::loadTask::CopyView::GREY;
    static constexpr std::uint32_t WHITE = pages::download::loadTask::CopyView::WHITE;

    Copy();

    // The director the buttons work with (tests give their own; default: the application's).
    static void setDirector(pages::download::director::Director* director);
    static pages::download::director::Director& director();

    int courseID() const { return courseID_; }
    int topicID() const { return topicID_; }
    const std::string& path() const { return path_; }
    const std::string& picture() const { return picture_; }
    const std::shared_ptr<LoadingTask>& task() const { return task_; }

    // Shows a task's state: what "dlod1" does.
    void showStatus(int status, const std::string& ratio);

protected:
    void topicLoaded(const data::VideoPlayXml& xml) override;

private:
    void childrenReady(orvex::events::OVEvent& event);
    void statusUpdated(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void forgetTask(orvex::events::OVEvent& event);

    int courseID_ = 0;
    int topicID_ = 0;
    std::string path_;
    std::string picture_;
    std::shared_ptr<LoadingTask> task_;
};

}  // namespace pages::theater::chapter::table::copy
