#pragma once

#include <string_view>

namespace events {

// The download tasks' events.
//   UPDATE_STATUS .. sent by a task on its view element, not bubbling;
//                    dataA: the task's status (int), dataB: its ratio text ("00.0" .. "100")
//   TASK_DELETED ... sent bubbling by the download page's copy button after deleting its task
//   SELECT_TASK .... sent bubbling by the download list: every task card ticks itself
//   UNSELECT_TASK .. sent bubbling by the download list: every task card unticks itself
class LoadEventType {
public:
    static constexpr std::string_view UPDATE_STATUS = "dlod1";
    static constexpr std::string_view TASK_DELETED = "dlod2";
    static constexpr std::string_view SELECT_TASK = "dlod3";
    static constexpr std::string_view UNSELECT_TASK = "dlod4";
};

}  // namespace events
