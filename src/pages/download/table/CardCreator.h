#pragma once
// The download list: one clip per download task, one card to a row.
//
//   Rows are 4096 x 120 (pixels), 120 apart from y 0, at x 0; cards are built from
//   "download.Card" with the task (LoadingTask) as their data.
//   createCards ... a clip per task, laid out; the visibility check runs on the second
//                   frame tick (the list's viewport has its size by then)
//   deleteCards ... every card goes and the list rolls back to its start
//   arrangeCards .. the clips laid out again one per row, then clipped at once
//
// The director whose tasks are listed is the application's; tests give their own.

#include <memory>
#include <string_view>
#include <vector>

#include "common/clippingTable/ClippingTable.h"
#include "pages/download/loadTask/LoadingTask.h"

namespace pages::download::director {
class Director;
}

namespace pages::download::table {

class CardCreator : public common::clippingTable::ClippingTable {
public:
    using LoadingTask = pages::download::loadTask::LoadingTask;
    using TaskList = std::vector<std::shared_ptr<LoadingTask>>;

    static constexpr std::string_view CARD_TEMPLATE = "download.Card";
    static constexpr int ROW_WIDTH = 4096;
    static constexpr int ROW_HEIGHT = 120;

    static void setDirector(pages::download::director::Director* director);
    static pages::download::director::Director& director();

    // The task of the clip at index (null when the index is out of range).
    std::shared_ptr<LoadingTask> taskAt(int index) const;

protected:
    CardCreator() = default;

    void createCards(const TaskList& tasks);
    void deleteCards();
    void arrangeCards();
};

}  // namespace pages::download::table
