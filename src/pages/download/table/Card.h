#pragma once
// One task of the download list (template download.Card; its data: the LoadingTask).
//
//   formatted ... the task's path split at every "$": "course" shows the first part,
//                 "topic" the others joined with " / "
//   created ..... "picture" loads the task's picture over its placeholder (which stays
//                 when the picture cannot be had); a selected task ticks the pin
//   its pin ..... "pin1" / "pin2" from "pin", or "dlod3" / "dlod4" on the stage: the task
//                 is selected / unselected and the pin shows it
//
// The background button does nothing; only the pin and the copy button act.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "orvex/ui/elements/element/Element.h"
#include "pages/download/loadTask/LoadingTask.h"

namespace pages::download::table {

class Card : public orvex::ui::elements::element::Element {
public:
    using LoadingTask = pages::download::loadTask::LoadingTask;

    static constexpr std::string_view PIN = "pin";
    static constexpr std::string_view COURSE = "course";
    static constexpr std::string_view TOPIC = "topic";
    static constexpr std::string_view PICTURE = "picture";

    Card();

    const std::shared_ptr<LoadingTask>& task() const { return task_; }

    // The course part and the topic part of a task's path.
    static std::pair<std::string, std::string> splitPath(const std::string& path);

private:
    void format(orvex::events::OVEvent& event);
    void childrenReady(orvex::events::OVEvent& event);
    void ticked(orvex::events::OVEvent& event);
    void unticked(orvex::events::OVEvent& event);
    void tick(bool selected);
    void forgetTask(orvex::events::OVEvent& event);

    std::shared_ptr<LoadingTask> task_;
};

}  // namespace pages::download::table
