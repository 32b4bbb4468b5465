#pragma once

#include <string_view>

namespace events {

// The download tasks' events.
//   UPDATE_STATUS .. sent by a task on its view element, not bubbling;
//                    dataA: the task's status (int), dataB: its ratio text ("00.0" .. "100")
//   TASK_DELETED ... sent bubbling by the download page's copy button after deleting its task
//   SELECT_TASK .... sent bubbling by the download list: every task card ticks itself
//   UNSELECT_TASK .. sent bubbling by the download list: every task card unticks itself
//   TASKS_CHANGED .. sent by the director on itself, not bubbling, after a task was created,
//                    deleted or finished downloading; dataA: the number of tasks (int)
class LoadEventType {
public:
    static constexpr std::string_view UPDATE_STATUS = "dlod1";
    static constexpr std::string_view TASK_DELETED = "dlod2";
    static constexpr std::string_view SELECT_TASK = "dlod3";
    static constexpr std::string_view UNSELECT_TASK = "dlod4";
    static constexpr std::string_view TASKS_CHANGED = "dlod5";
};

}  // namespace events
