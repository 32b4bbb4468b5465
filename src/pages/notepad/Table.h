#pragma once
// The notebook's question list (template notepad.Table: clipping, vertical kinetic
// scrolling, a paper background and the row container "content").
//
//   once created ... "getQuestions" {"CourseId":-1,"PageNumber":1,"PageSize":50}: the most
//                    recent wrong questions of every course (for itself, never from the
//                    cache)
//   "dptb1" ........ (heard on the stage: the page has one chooser) the same with the
//                    chosen index as the CourseId; "最近的错题" asks for -1 again
//   each answer .... groups Data.Item by CreateTime, the days in the order they first
//                    appear and each day's entries in answer order (no Data: no entry);
//                    the rows are deleted, the table rolls back to its start and the rows
//                    are built from the new grouping
//   "ntp2" ......... (a card's revise button: CreateTime, ErrorId) revising of that day:
//                    "gb6" := the position of the day's last entry of that ErrorId, "gb5" :=
//                    the day's list, then "pag2" notepad.Revising, 1. An unknown day or
//                    ErrorId changes nothing.
//
// Only the answer's first page is shown: at most 50 entries per choice.

#include <string>
#include <string_view>

#include "orvex/ui/elements/element/DataBinding.h"
#include "pages/notepad/CardCreator.h"

namespace pages::notepad {

class Table : public CardCreator {
public:
    static constexpr const char* PROVIDER = "getQuestions";
    static constexpr std::string_view REVISING_TEMPLATE = "notepad.Revising";
    static constexpr long long ALL_COURSES = -1;
    static constexpr int PAGE_NUMBER = 1;
    static constexpr int PAGE_SIZE = 50;

    Table();

    const Grouping& grouping() const { return grouping_; }

    // Groups the entries of an answer (Data.Item) by their CreateTime.
    static Grouping group(const Json& answer);

    void requestQuestions(long long courseId);

private:
    void created(orvex::events::OVEvent& event);
    void chosen(orvex::events::OVEvent& event);
    void revise(orvex::events::OVEvent& event);
    void answered(const orvex::ui::elements::element::DataBinding::Answer& answer, const std::string& provider);
    void dropGrouping(orvex::events::OVEvent& event);

    Grouping grouping_;
};

}  // namespace pages::notepad
