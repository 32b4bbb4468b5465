#pragma once
// The download list (template download.Table): the page's tick box that selects every
// listed task, and its buttons that start, stop and delete the selected ones.
//
//   "pin1" / "pin2" on the stage from "select_all_task": every task of the list's cards,
//                 last card first, is selected / unselected, then "dlod3" / "dlod4"
//                 (bubbling) ticks / unticks every card that exists
//   "btn3" on the stage, by the button's name, for every card from the last to the first
//                 whose task is selected:
//                   "start_tasks"  load (the lowest card's videos are queued first)
//                   "stop_tasks"   stopLoading
//                   "delete_tasks" the director deletes the task, its card goes; the
//                                  rest are laid out again one per row
//   "dlod2" ..... a copy button deleted its task: its card goes, the rest are laid out
//                 again one per row
//
// After a deletion the list is clipped again, so cards that move into view appear at once.

#include <string_view>

#include "pages/download/table/CardFilter.h"

namespace pages::download::table {

class Table : public CardFilter {
public:
    static constexpr std::string_view SELECT_ALL = "select_all_task";
    static constexpr std::string_view START = "start_tasks";
    static constexpr std::string_view STOP = "stop_tasks";
    static constexpr std::string_view DELETE = "delete_tasks";

    Table();

private:
    void allTicked(orvex::events::OVEvent& event);
    void allUnticked(orvex::events::OVEvent& event);
    void clicked(orvex::events::OVEvent& event);
    void taskDeleted(orvex::events::OVEvent& event);
    void deleteSelected();
};

}  // namespace pages::download::table
