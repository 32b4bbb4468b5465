#pragma once
// The catalogue's course table (template "common.courseTable.Table": clipping,
// vertical kinetic scrolling, a background and the card container "content").
// When the page holding it has turned in ("pag7" heard on the stage, sent from a
// page that contains this table) it asks "getCourse" for the whole catalogue:
// {"PageNumber":1,"PageSize":1000}, broadcast to every bound element, never from
// the cache. So each visit of a home page fetches the list afresh.

#include "common/courseTable/CardFilter.h"

namespace common::courseTable {

class Table : public CardFilter {
public:
    static constexpr int PAGE_NUMBER = 1;
    static constexpr int PAGE_SIZE = 1000;

    Table();

    // The request the table sends.
    void requestCourses();

private:
    void pageTurnedIn(orvex::events::OVEvent& event);
};

}  // namespace common::courseTable
